# Precompiled headers for the targets that spend most of their compile time
# parsing Qt's and GoogleTest's headers. -DTASTORO_PCH=OFF builds without.
option(TASTORO_PCH "Precompile the Qt and GoogleTest headers of the larger targets" ON)

# Gives `target` a precompiled header of the headers that follow `kind`, or
# reuses the one an earlier target of the same folder made for that kind.
# GCC takes a precompiled header only where each macro it saw is defined as
# when it was made, and Qt Test defines the folder's own paths, so a header
# is shared within one folder only.
function(tastoro_precompile target kind)
  if(NOT TASTORO_PCH)
    return()
  endif()
  get_directory_property(owner TASTORO_PCH_${kind})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
    set_directory_properties(PROPERTIES TASTORO_PCH_${kind} ${target})
  endif()
endfunction()
