# cmake -DLICENSE=LICENSE -DOUT=copyright -P MakeCopyright.cmake
#
# Writes the package's copyright file in Debian's machine-readable format from the project's
# LICENSE (MIT, which Debian calls Expat): its "Copyright (c) ..." line becomes the Copyright
# field and the text from "Permission is hereby granted" on the licence's full text.
foreach(var LICENSE OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeCopyright.cmake needs -D${var}=...")
  endif()
endforeach()

file(READ "${LICENSE}" raw)
if(raw MATCHES "[;\\[\\]]")
  message(FATAL_ERROR "${LICENSE}: unexpected ';', '[' or ']' (not the MIT text)")
endif()
string(REPLACE "\n" ";" lines "${raw}")
set(holder "")
set(text "")
set(in_text FALSE)
foreach(line IN LISTS lines)
  if(holder STREQUAL "" AND line MATCHES "^Copyright \\(c\\) (.+)$")
    set(holder "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^Permission is hereby granted")
    set(in_text TRUE)
  endif()
  if(in_text)
    string(STRIP "${line}" stripped)
    if(stripped STREQUAL "")
      string(APPEND text " .\n")
    else()
      string(APPEND text " ${line}\n")
    endif()
  endif()
endforeach()
if(holder STREQUAL "" OR NOT in_text)
  message(FATAL_ERROR "${LICENSE}: expected a 'Copyright (c) ...' line and the MIT text")
endif()
# A blank line at the end of LICENSE leaves a trailing " ." behind.
string(REGEX REPLACE "( \\.\n)+$" "" text "${text}")

file(WRITE "${OUT}.tmp"
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: Ovelspire\n"
  "Upstream-Contact: Ovelspire developers <dev@ovelspire.invalid>\n"
  "\n"
  "Files: *\n"
  "Copyright: ${holder}\n"
  "License: Expat\n"
  "Comment: The code, the pictures (content/art), the sound recipes (content/sounds) and\n"
  " the scene data are all the project's own work, under this one licence (the MIT\n"
  " licence, named Expat here).\n"
  "\n"
  "License: Expat\n"
  "${text}")
file(RENAME "${OUT}.tmp" "${OUT}")
