# cmake -DREADME=README.md -DOUT=pondhop.6 -DVERSION=x.y.z -P PondhopManPage.cmake
# Writes the man page pondhop(6) from the README's table of flags ("| flag | meaning |").
file(STRINGS ${README} lines ENCODING UTF-8)

# Markdown of one table cell to roff: `code` in bold, dashes and backslashes escaped.
function(to_roff text out)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REGEX REPLACE "`([^`]*)`" "\\\\fB\\1\\\\fR" text "${text}")
    string(REGEX REPLACE "\\*\\*([^*]*)\\*\\*" "\\\\fB\\1\\\\fR" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(options "")
set(synopsis "")
set(in_table FALSE)
foreach(line IN LISTS lines)
    if(line MATCHES "^\\| flag \\| meaning \\|")
        set(in_table TRUE)
        continue()
    endif()
    if(NOT in_table)
        continue()
    endif()
    if(line MATCHES "^\\|---")
        continue()
    endif()
    if(NOT line MATCHES "^\\| `([^`]+)` \\| (.*) \\|$")
        break()
    endif()
    set(flag "${CMAKE_MATCH_1}")
    set(meaning "${CMAKE_MATCH_2}")
    # "--name ARG": the name in bold, its argument in italics.
    if(flag MATCHES "^([^ ]+) (.+)$")
        string(REPLACE "-" "\\-" name "${CMAKE_MATCH_1}")
        set(head "\\fB${name}\\fR \\fI${CMAKE_MATCH_2}\\fR")
    else()
        string(REPLACE "-" "\\-" name "${flag}")
        set(head "\\fB${name}\\fR")
    endif()
    to_roff("${meaning}" body)
    string(APPEND options ".TP\n${head}\n${body}\n")
    string(APPEND synopsis "[${head}]\n")
endforeach()
if(options STREQUAL "")
    message(FATAL_ERROR "${README}: no table of flags (a line \"| flag | meaning |\")")
endif()

file(WRITE ${OUT} ".TH PONDHOP 6 \"\" \"pondhop ${VERSION}\" \"Games\"
.SH NAME
pondhop \\- frog puzzle game: lead every frog into the pond
.SH SYNOPSIS
.B pondhop
${synopsis}.SH DESCRIPTION
Drag a frog and it hops after the pointer while you hold. Frogs pile up on tree stumps,
press buttons that open and close gates, and break cracked floor when they are heavy enough;
a level is won when every frog is in the pond.
The game starts offline unless a server is configured; progress stays on this computer.
.SH OPTIONS
${options}.TP
\\fB\\-\\-help\\fR
print the options and exit
.TP
\\fB\\-\\-version\\fR
print the version and exit
.SH FILES
.TP
\\fI/usr/share/pondhop\\fR
the game's content, found beside the program (\\fI../share/pondhop\\fR) unless \\fB\\-\\-assets\\fR names one
.TP
\\fI$XDG_DATA_HOME/pondhop\\fR, else \\fI~/.local/share/pondhop\\fR
progress, settings and preferences
.SH SEE ALSO
\\fBpondhop\\-devserver\\fR(1), in the package of that name: the development login and game server
")
