# Runs one command and writes its standard output to a file:
#   cmake -DOUTPUT=file [-DINPUT=file] [-DHOME=dir] -P capture.cmake -- command args...
# The file is replaced only when the command succeeds, so a failed build step
# never leaves a truncated manual page or completion script for the install
# rules to pick up. HOME, when given, is created and set for the command
# (bexil creates its data directory under HOME at every start). The output is
# cut off, and the step fails, beyond 8 MiB.

set(command)
set(after_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 1 ${last})
  if(after_separator)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif("${CMAKE_ARGV${i}}" STREQUAL "--")
    set(after_separator TRUE)
  endif()
endforeach()
if(NOT command OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DOUTPUT=file [-DINPUT=file] [-DHOME=dir] -P capture.cmake -- command...")
endif()

if(HOME)
  file(MAKE_DIRECTORY "${HOME}")
  set(ENV{HOME} "${HOME}")
endif()
set(input_option)
if(INPUT)
  set(input_option INPUT_FILE "${INPUT}")
endif()

# Nothing captured here comes near this size. A command that writes without
# end is cut off at it (head ends the pipe) rather than filling the disk.
set(limit 8388608)
math(EXPR past_limit "${limit} + 1")
execute_process(COMMAND ${command} ${input_option}
                COMMAND head -c ${past_limit}
                OUTPUT_FILE "${OUTPUT}.part"
                RESULTS_VARIABLE statuses)
list(JOIN command " " shown)
file(SIZE "${OUTPUT}.part" size)
if(size GREATER limit)
  file(REMOVE "${OUTPUT}.part")
  message(FATAL_ERROR "${shown} wrote more than ${limit} bytes")
endif()
list(GET statuses 0 status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}.part")
  message(FATAL_ERROR "${shown} failed (${status})")
endif()
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
