# Build options of the project's own targets: every library, program and test
# target calls grilli_target_options(<target>) after it is defined.
function(grilli_target_options target)
endfunction()
