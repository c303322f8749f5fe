# Installs the build into a scratch prefix and checks what a file manager needs: both
# programs, the desktop entry (valid, opening .xlsx files) and its icon; and that the
# installed tarvelo-cli finds its printer helper.
#   cmake -DBUILD=<build dir> -DPREFIX=<scratch prefix> -DPRINTER=<helper, from the prefix>
#         -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f bin/tarvelo bin/tarvelo-cli ${PRINTER} share/applications/tarvelo.desktop
          share/icons/hicolor/scalable/apps/tarvelo.svg)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
execute_process(COMMAND desktop-file-validate ${PREFIX}/share/applications/tarvelo.desktop
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR out MATCHES "error")
  message(FATAL_ERROR "desktop entry: ${out}")
endif()
file(READ ${PREFIX}/share/applications/tarvelo.desktop entry)
if(NOT entry MATCHES "MimeType=application/vnd.openxmlformats-officedocument.spreadsheetml.sheet;"
   OR NOT entry MATCHES "Exec=tarvelo %F")
  message(FATAL_ERROR "the desktop entry does not open .xlsx files with tarvelo")
endif()

execute_process(COMMAND ${PREFIX}/bin/tarvelo-cli chart --output ${PREFIX}/c.xlsx
                        --pdf ${PREFIX}/c.pdf
                RESULT_VARIABLE rc ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT EXISTS ${PREFIX}/c.pdf)
  message(FATAL_ERROR "the installed tarvelo-cli cannot print: ${out}")
endif()
