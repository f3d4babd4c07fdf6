# Turns the scdoc source of the manual page into roff:
#   cmake -DSCDOC=scdoc -DINPUT=bexil.1.scd -DOUTPUT=bexil.1 [-DSOURCE_DATE_EPOCH=seconds] -P manpage.cmake
# scdoc dates the page's footer from SOURCE_DATE_EPOCH (today when empty).
# Two touches to its roff keep every message of the program that the page
# quotes exactly as bexil prints it, on one line at any width:
# - no hyphenation anywhere: scdoc writes .nh before .TH, and the man macros
#   turn hyphenation back on at .TH, so .nh is repeated after it;
# - the source puts a no-break space (U+00A0) between the words of each
#   quoted message; it becomes roff's unbreakable space "\ ", which every
#   man formatter knows, and no raw non-ASCII byte is left in the page.
if(NOT SCDOC OR NOT INPUT OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DSCDOC=scdoc -DINPUT=file -DOUTPUT=file [-DSOURCE_DATE_EPOCH=n] -P manpage.cmake")
endif()
if(SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} "${SOURCE_DATE_EPOCH}")
endif()
execute_process(COMMAND ${SCDOC} INPUT_FILE "${INPUT}" OUTPUT_VARIABLE roff RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "scdoc failed (${status})")
endif()

string(REGEX REPLACE "(\n\\.TH [^\n]*\n)" "\\1.nh\n" hyphenation_off "${roff}")
if(hyphenation_off STREQUAL roff)
  message(FATAL_ERROR "no .TH line in what scdoc wrote")
endif()
set(roff "${hyphenation_off}")
string(ASCII 194 160 no_break_space)
string(REPLACE "${no_break_space}" "\\ " roff "${roff}")

file(WRITE "${OUTPUT}.part" "${roff}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
