# Instrumented builds. Flags go on every target of the project (libraries, tests, the game,
# the fuzzers), so a report can come from any of our code; system libraries stay as built.
#
#   TOSSFALL_SANITIZE=address,undefined   AddressSanitizer and UndefinedBehaviorSanitizer
#   TOSSFALL_BUILD_FUZZERS=ON             libFuzzer targets in fuzz/ (clang only)
set(TOSSFALL_SANITIZE "" CACHE STRING "Comma-separated -fsanitize= list for every target")
option(TOSSFALL_BUILD_FUZZERS "Build the libFuzzer targets (needs clang)" OFF)

set(tossfall_sanitizers "${TOSSFALL_SANITIZE}")
if(TOSSFALL_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TOSSFALL_BUILD_FUZZERS needs clang (libFuzzer); use the fuzz preset")
  endif()
  # The fuzzers' own main comes in at their link step; everything else only gets the
  # coverage instrumentation libFuzzer steers by.
  if(tossfall_sanitizers STREQUAL "")
    set(tossfall_sanitizers "fuzzer-no-link")
  else()
    set(tossfall_sanitizers "fuzzer-no-link,${tossfall_sanitizers}")
  endif()
endif()

if(NOT tossfall_sanitizers STREQUAL "")
  # Halt at the first report: a sanitizer finding fails the run that found it.
  add_compile_options(-fsanitize=${tossfall_sanitizers} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${tossfall_sanitizers} -fno-sanitize-recover=all)
endif()
