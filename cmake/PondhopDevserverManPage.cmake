# cmake -DPROGRAM=build/devserver -DOUT=pondhop-devserver.1 -DVERSION=x.y.z -DCONFIG=/usr/share/...
#       -P PondhopDevserverManPage.cmake
# Writes the man page pondhop-devserver(1) from the program's own --help, so the two cannot
# drift apart: its description, then its options as it prints them.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed (${rc})")
endif()
string(FIND "${help}" "Usage:" usage)
string(FIND "${help}" "Options:" options)
if(usage LESS 0 OR options LESS usage)
    message(FATAL_ERROR "${PROGRAM} --help has no \"Usage:\" and \"Options:\"")
endif()
string(SUBSTRING "${help}" 0 ${usage} description)
math(EXPR first "${options} + 8")
string(SUBSTRING "${help}" ${first} -1 option_lines)

# Plain text to roff, kept as printed (.nf): backslashes and dashes escaped, a line that starts
# with a dot or quote kept from being read as a request.
function(to_roff text out)
    string(REGEX REPLACE "^\n+|[ \n]+$" "" text "${text}")
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()
to_roff("${description}" description)
to_roff("${option_lines}" option_lines)
string(REPLACE "-" "\\-" CONFIG "${CONFIG}")
string(REPLACE "tools/devserver/devserver.json" "${CONFIG}" description "${description}")

file(WRITE ${OUT} ".TH PONDHOP\\-DEVSERVER 1 \"\" \"pondhop ${VERSION}\" \"Pondhop\"
.SH NAME
pondhop\\-devserver \\- development login, game and report server for Pondhop
.SH SYNOPSIS
.B pondhop\\-devserver
[\\fIOPTIONS\\fR]
.SH DESCRIPTION
For development and tests only: it listens on 127.0.0.1 unless \\fB\\-\\-host\\fR names another
address, and the key it comes with is the development key.
.PP
.nf
${description}
.fi
.SH OPTIONS
.nf
${option_lines}
.fi
.SH FILES
.TP
\\fI${CONFIG}\\fR
the development key, for \\fB\\-\\-config\\fR
.SH SEE ALSO
\\fBpondhop\\fR(6)
")
