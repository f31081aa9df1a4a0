# Build-time generation of the game's pictures and sounds.
#
#   include(cmake/Assets.cmake)
#
# Renders every content/art/**/*.svg to a PNG of the picture's own size and
# synthesises every content/sounds/*.txt recipe to a WAV, all under
# ${OVELSPIRE_GENERATED_CONTENT_DIR} (= ${CMAKE_BINARY_DIR}/content), keeping
# the relative paths:
#   content/art/ui/btn_play.svg  -> ${CMAKE_BINARY_DIR}/content/art/ui/btn_play.png
#   content/sounds/click.txt     -> ${CMAKE_BINARY_DIR}/content/sounds/click.wav
#
# Provides:
#   target   assets                           (ALL) builds every picture and sound
#   target   synth                            the recipe synthesiser (tools/synth)
#   variable OVELSPIRE_GENERATED_CONTENT_DIR  where the generated files go
#   variable OVELSPIRE_ART_OUTPUTS            list of generated PNG files
#   variable OVELSPIRE_SOUND_OUTPUTS          list of generated WAV files
#
# Optional inputs:
#   OVELSPIRE_SOURCE_DIR       repository root (default: the folder above this
#                              file)
#   OVELSPIRE_SYNTH_EXECUTABLE an already built synth to run instead of
#                              building one (e.g. a host build when cross
#                              compiling)

if(NOT DEFINED OVELSPIRE_SOURCE_DIR)
  get_filename_component(OVELSPIRE_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

set(OVELSPIRE_GENERATED_CONTENT_DIR "${CMAKE_BINARY_DIR}/content")

find_program(RSVG_CONVERT_EXECUTABLE NAMES rsvg-convert)
if(NOT RSVG_CONVERT_EXECUTABLE)
  message(FATAL_ERROR
    "rsvg-convert not found; it renders the game's art at build time.\n"
    "Install it with:  apt-get install -y librsvg2-bin")
endif()

# ov_render_svg(SVG PNG COMMENT TEXT [SIZE PX]): a build rule that renders SVG into PNG (PX
# square when SIZE is given, else at the SVG's own size), through a temporary name first so
# that a failed render never leaves a half-written picture that looks up to date.
function(ov_render_svg svg png)
  cmake_parse_arguments(A "" "COMMENT;SIZE" "" ${ARGN})
  set(size_args "")
  if(A_SIZE)
    set(size_args -w ${A_SIZE} -h ${A_SIZE})
  endif()
  get_filename_component(png_dir "${png}" DIRECTORY)
  add_custom_command(
    OUTPUT "${png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${png_dir}"
    COMMAND "${RSVG_CONVERT_EXECUTABLE}" --format=png ${size_args} --output "${png}.tmp" "${svg}"
    COMMAND "${CMAKE_COMMAND}" -E rename "${png}.tmp" "${png}"
    DEPENDS "${svg}"
    COMMENT "${A_COMMENT}"
    VERBATIM)
endfunction()

# --- Pictures --------------------------------------------------------------

set(_ovelspire_art_dir "${OVELSPIRE_SOURCE_DIR}/content/art")
file(GLOB_RECURSE _ovelspire_svgs CONFIGURE_DEPENDS "${_ovelspire_art_dir}/*.svg")
list(SORT _ovelspire_svgs)

set(OVELSPIRE_ART_OUTPUTS "")
foreach(_svg IN LISTS _ovelspire_svgs)
  file(RELATIVE_PATH _rel "${_ovelspire_art_dir}" "${_svg}")
  string(REGEX REPLACE "\\.svg$" ".png" _rel_png "${_rel}")
  set(_png "${OVELSPIRE_GENERATED_CONTENT_DIR}/art/${_rel_png}")
  ov_render_svg("${_svg}" "${_png}" COMMENT "Rendering art/${_rel_png}")
  list(APPEND OVELSPIRE_ART_OUTPUTS "${_png}")
endforeach()

# --- Sounds ----------------------------------------------------------------

if(OVELSPIRE_SYNTH_EXECUTABLE)
  set(_ovelspire_synth "${OVELSPIRE_SYNTH_EXECUTABLE}")
  set(_ovelspire_synth_dep "${OVELSPIRE_SYNTH_EXECUTABLE}")
else()
  add_executable(synth "${OVELSPIRE_SOURCE_DIR}/tools/synth/synth.cpp")
  target_compile_features(synth PRIVATE cxx_std_20)
  set_target_properties(synth PROPERTIES
    CXX_STANDARD 20
    CXX_STANDARD_REQUIRED ON
    CXX_EXTENSIONS OFF
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(synth PRIVATE -Wall -Wextra -Wpedantic -Werror)
  endif()
  set(_ovelspire_synth "$<TARGET_FILE:synth>")
  set(_ovelspire_synth_dep synth)
endif()

set(_ovelspire_sound_dir "${OVELSPIRE_SOURCE_DIR}/content/sounds")
file(GLOB _ovelspire_recipes CONFIGURE_DEPENDS "${_ovelspire_sound_dir}/*.txt")
list(SORT _ovelspire_recipes)

set(OVELSPIRE_SOUND_OUTPUTS "")
foreach(_recipe IN LISTS _ovelspire_recipes)
  get_filename_component(_name "${_recipe}" NAME_WE)
  set(_wav "${OVELSPIRE_GENERATED_CONTENT_DIR}/sounds/${_name}.wav")
  add_custom_command(
    OUTPUT "${_wav}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${OVELSPIRE_GENERATED_CONTENT_DIR}/sounds"
    COMMAND "${_ovelspire_synth}" "${_recipe}" "${_wav}.tmp"
    COMMAND "${CMAKE_COMMAND}" -E rename "${_wav}.tmp" "${_wav}"
    DEPENDS "${_recipe}" ${_ovelspire_synth_dep}
    COMMENT "Synthesising sounds/${_name}.wav"
    VERBATIM)
  list(APPEND OVELSPIRE_SOUND_OUTPUTS "${_wav}")
endforeach()

add_custom_target(assets ALL DEPENDS ${OVELSPIRE_ART_OUTPUTS} ${OVELSPIRE_SOUND_OUTPUTS})

unset(_ovelspire_art_dir)
unset(_ovelspire_svgs)
unset(_ovelspire_sound_dir)
unset(_ovelspire_recipes)
unset(_ovelspire_synth)
unset(_ovelspire_synth_dep)
