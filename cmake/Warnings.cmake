# Strict warnings for our own targets only; system headers stay quiet.
function(tossfall_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
