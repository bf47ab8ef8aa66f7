# What a source check's own test uses: it writes small trees, runs the check
# (${CHECK}, a cmake -P script) over them and looks for what the check says.

# Writes `text` and a newline as `file` below `tree`.
function(put tree file text)
  file(WRITE "${tree}/${file}" "${text}\n")
endfunction()

# Runs the check over `tree`, with the further -D options given after the
# outputs; its result code and its messages, whitespace folded.
function(run_check tree rc_out text_out)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} ${ARGN} -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${out} ${err}")
  set(${rc_out} ${rc} PARENT_SCOPE)
  set(${text_out} "${text}" PARENT_SCOPE)
endfunction()

# Fails, listing them, when any of the texts given after `text` is not in it.
function(require_named text)
  set(missed "")
  foreach(named ${ARGN})
    string(FIND "${text}" "${named}" at)
    if(at LESS 0)
      list(APPEND missed "${named}")
    endif()
  endforeach()
  if(missed)
    list(JOIN missed "\n  " shown)
    message(FATAL_ERROR "The check did not name:\n  ${shown}\nIt said: ${text}")
  endif()
endfunction()
