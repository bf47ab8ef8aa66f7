# Adds to the list `faults_var` one fault for each line of `file` that
# matches `pattern`: `prefix` and the line, its ends stripped.
function(add_fault_lines faults_var file pattern prefix)
  set(faults "${${faults_var}}")
  file(STRINGS ${file} lines REGEX "${pattern}")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    string(REPLACE ";" "" line "${line}") # a ";" would split the list of faults
    list(APPEND faults "${prefix}${line}")
  endforeach()
  set(${faults_var} "${faults}" PARENT_SCOPE)
endfunction()
