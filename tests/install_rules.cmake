# Installs the build into a fresh prefix and checks that the programs, the distribution archive, the
# documents and every shipped file are there.
set(prefix ${BUILD}/install-rules-test)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} RESULT_VARIABLE result
                OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(path bin/cor386 bin/cor386-install share/cor386/corvaln.zip share/man/man1/cor386.1.gz
             share/doc/cor386/README.md share/doc/cor386/userguide.txt)
  if(NOT EXISTS ${prefix}/${path})
    message(FATAL_ERROR "${path} not installed")
  endif()
endforeach()
file(GLOB shipped RELATIVE ${SOURCE}/data ${SOURCE}/data/*)
foreach(name ${shipped})
  if(NOT EXISTS ${prefix}/share/cor386/${name})
    message(FATAL_ERROR "share/cor386/${name} not installed")
  endif()
endforeach()
file(REMOVE_RECURSE ${prefix})
