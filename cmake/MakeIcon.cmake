# cmake -DART=face.svg -DFRAME=icon.svg.in -DOUT=ovelspire.svg -P MakeIcon.cmake
#
# Writes the game's scalable icon: the drawing of ART (everything inside its <svg> element)
# put into the frame FRAME where @OVELSPIRE_ICON_ART@ stands (the one placeholder of the frame,
# which crops and scales the drawing).
foreach(var ART FRAME OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeIcon.cmake needs -D${var}=...")
  endif()
endforeach()

file(READ "${ART}" art)
# Drop an XML declaration and the opening <svg ...> tag, then the closing tag.
string(FIND "${art}" "<svg" open)
if(open LESS 0)
  message(FATAL_ERROR "${ART}: no <svg> element")
endif()
string(SUBSTRING "${art}" ${open} -1 art)
string(FIND "${art}" ">" open_end)
math(EXPR body_start "${open_end} + 1")
string(SUBSTRING "${art}" ${body_start} -1 art)
string(FIND "${art}" "</svg>" close REVERSE)
if(close LESS 0)
  message(FATAL_ERROR "${ART}: no closing </svg>")
endif()
string(SUBSTRING "${art}" 0 ${close} art)
string(STRIP "${art}" OVELSPIRE_ICON_ART)

file(READ "${FRAME}" frame)
string(CONFIGURE "${frame}" icon @ONLY)
file(WRITE "${OUT}.tmp" "${icon}")
file(RENAME "${OUT}.tmp" "${OUT}")
