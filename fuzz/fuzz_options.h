#ifndef BEXIL_FUZZ_FUZZ_OPTIONS_H_
#define BEXIL_FUZZ_FUZZ_OPTIONS_H_

// Setting shared by the fuzz targets' LLVMFuzzerInitialize.

namespace fuzz {

// Adds "-close_fd_mask=3" to the fuzzer's arguments unless they already
// choose a mask: the code under test writes to descriptors 1 and 2 itself,
// and with that mask libFuzzer sends both to /dev/null while it keeps its
// own reports, and the sanitizers', on a copy of standard error. Must be
// called from LLVMFuzzerInitialize, which runs before the arguments are
// read; the new argument list lives until the process ends.
void discardOutputOfTarget(int* argc, char*** argv);

}  // namespace fuzz

#endif  // BEXIL_FUZZ_FUZZ_OPTIONS_H_
