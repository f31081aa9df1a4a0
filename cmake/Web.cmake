# The browser build (Emscripten; `cmake --preset web`).
#
#   include(cmake/Web.cmake)        from the top-level CMakeLists.txt, when EMSCRIPTEN
#   ov_web_site(<target>)           from app/: links the game into the page's folder
#
# At configure time scripts/web_deps.sh builds (once, then cached) the wasm libraries into
# OVELSPIRE_WEB_DEPS, which becomes the only place find_package and pkg-config look. The tools
# that run during the build stay native: the sound synthesiser is compiled with the host's
# C++ compiler, the art with the host's rsvg-convert (Assets.cmake), and every sound is
# re-encoded to Ogg Vorbis with the host's oggenc for the page (the engine tells the formats
# apart by their first bytes, so the files keep their .wav names and the scenes stay as
# they are).
#
# The site (build/web/site): index.html, manifest.webmanifest and icon.svg from
# platform/web/page; the icons rendered from icon.svg (icon-192/512.png, the maskable
# icon-maskable-192/512.png without its rounded corners, icon-180.png for iOS, favicon.ico);
# ovelspire.js, ovelspire.wasm and ovelspire.data (the content, the config and the rendered
# pictures and sounds, preloaded under /ovelspire as OVELSPIRE_SOURCE_ROOT and
# OVELSPIRE_BUILD_ROOT say); then platform/web/build_site.py writes sw.js (the offline copy,
# named by a hash of the files) and the precompressed .gz and .br copies that
# platform/web/serve.py serves.

set(OVELSPIRE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
  "Prefix of the wasm libraries built by scripts/web_deps.sh")
set(OVELSPIRE_WEB_ROOT "/ovelspire")  # where the site's data appears in the browser's files
set(OVELSPIRE_WEB_SITE "${CMAKE_BINARY_DIR}/site")

execute_process(COMMAND "${CMAKE_SOURCE_DIR}/scripts/web_deps.sh" "${OVELSPIRE_WEB_DEPS}"
  RESULT_VARIABLE _ov_web_deps_rc)
if(NOT _ov_web_deps_rc EQUAL 0)
  message(FATAL_ERROR "scripts/web_deps.sh failed (${_ov_web_deps_rc}): no wasm libraries")
endif()

list(PREPEND CMAKE_FIND_ROOT_PATH "${OVELSPIRE_WEB_DEPS}")
list(PREPEND CMAKE_PREFIX_PATH "${OVELSPIRE_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${OVELSPIRE_WEB_DEPS}/lib/pkgconfig:${OVELSPIRE_WEB_DEPS}/share/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})

# A caught exception (a broken JSON file) must stay caught, not abort.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# A static SDL2_image install names its target *-static only.
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
foreach(_lib SDL2 SDL2_image)
  if(NOT TARGET ${_lib}::${_lib} AND TARGET ${_lib}::${_lib}-static)
    set_target_properties(${_lib}::${_lib}-static PROPERTIES IMPORTED_GLOBAL TRUE)
    add_library(${_lib}::${_lib} ALIAS ${_lib}::${_lib}-static)
  endif()
endforeach()

# The synthesiser, built for this machine (Assets.cmake runs it).
find_program(OVELSPIRE_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
set(OVELSPIRE_SYNTH_EXECUTABLE "${CMAKE_BINARY_DIR}/host/synth")
add_custom_command(
  OUTPUT "${OVELSPIRE_SYNTH_EXECUTABLE}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/host"
  COMMAND "${OVELSPIRE_HOST_CXX}" -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror
          "${CMAKE_SOURCE_DIR}/tools/synth/synth.cpp" -o "${OVELSPIRE_SYNTH_EXECUTABLE}"
  DEPENDS "${CMAKE_SOURCE_DIR}/tools/synth/synth.cpp"
  COMMENT "Building the synthesiser for this machine"
  VERBATIM)

find_program(OVELSPIRE_OGGENC NAMES oggenc REQUIRED)
find_program(OVELSPIRE_PYTHON NAMES python3 REQUIRED)

# ov_web_site(TARGET): the game's link flags, the preloaded data and the page.
function(ov_web_site target)
  set(site "${OVELSPIRE_WEB_SITE}")
  set(stage "${CMAKE_BINARY_DIR}/web-stage")
  set(root "${OVELSPIRE_WEB_ROOT}")

  # Sounds as Ogg Vorbis (quality 3: about 112 kbit/s stereo, ample for effects).
  set(oggs "")
  foreach(wav IN LISTS OVELSPIRE_SOUND_OUTPUTS)
    get_filename_component(name "${wav}" NAME)
    set(ogg "${stage}/sounds/${name}")
    add_custom_command(
      OUTPUT "${ogg}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${stage}/sounds"
      COMMAND "${OVELSPIRE_OGGENC}" --quiet -q 3 -o "${ogg}.tmp" "${wav}"
      COMMAND "${CMAKE_COMMAND}" -E rename "${ogg}.tmp" "${ogg}"
      DEPENDS "${wav}"
      COMMENT "Encoding sounds/${name} as Ogg Vorbis"
      VERBATIM)
    list(APPEND oggs "${ogg}")
  endforeach()
  add_custom_target(${target}_sounds DEPENDS ${oggs})
  add_dependencies(${target}_sounds assets)
  add_dependencies(${target} ${target}_sounds)

  # The page.
  file(GLOB page CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/platform/web/page/*")
  set(page_out "")
  foreach(f IN LISTS page)
    get_filename_component(name "${f}" NAME)
    add_custom_command(OUTPUT "${site}/${name}"
      COMMAND "${CMAKE_COMMAND}" -E copy "${f}" "${site}/${name}"
      DEPENDS "${f}" VERBATIM)
    list(APPEND page_out "${site}/${name}")
  endforeach()

  # The icons, from the page's icon.svg; the maskable ones fill the square to its corners (the
  # launcher cuts its own shape out of the middle).
  set(icon "${CMAKE_SOURCE_DIR}/platform/web/page/icon.svg")
  file(READ "${icon}" icon_text)
  string(REPLACE "rx=\"112\"" "rx=\"0\"" icon_text "${icon_text}")
  file(WRITE "${stage}/icon-maskable.svg.new" "${icon_text}")
  file(COPY_FILE "${stage}/icon-maskable.svg.new" "${stage}/icon-maskable.svg" ONLY_IF_DIFFERENT)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${icon}")
  set(icons "")
  set(favicon_pngs "")
  foreach(icon_size "icon;192;${site}" "icon;512;${site}" "icon;180;${site}"
                    "icon-maskable;192;${site}" "icon-maskable;512;${site}"
                    "icon;16;${stage}" "icon;32;${stage}" "icon;48;${stage}")
    list(GET icon_size 0 name)
    list(GET icon_size 1 px)
    list(GET icon_size 2 dir)
    if(name STREQUAL "icon")
      set(svg "${icon}")
    else()
      set(svg "${stage}/icon-maskable.svg")
    endif()
    set(png "${dir}/${name}-${px}.png")
    ov_render_svg("${svg}" "${png}" SIZE ${px} COMMENT "Rendering the web icon ${name}-${px}.png")
    if(dir STREQUAL stage)
      list(APPEND favicon_pngs "${png}")
    else()
      list(APPEND icons "${png}")
    endif()
  endforeach()
  add_custom_target(${target}_page DEPENDS ${page_out} ${icons} ${favicon_pngs})
  add_dependencies(${target} ${target}_page)

  # After each link: favicon.ico, sw.js and the precompressed copies (build_site.py).
  set(finisher "${CMAKE_SOURCE_DIR}/platform/web/build_site.py")
  add_custom_command(OUTPUT "${site}/sw.js"
    COMMAND "${OVELSPIRE_PYTHON}" "${finisher}" "${site}"
            "${CMAKE_SOURCE_DIR}/platform/web/sw.js" ${favicon_pngs}
    DEPENDS ${target} "$<TARGET_FILE:${target}>" ${page_out} ${icons} ${favicon_pngs}
            "${finisher}" "${CMAKE_SOURCE_DIR}/platform/web/sw.js"
    BYPRODUCTS "${site}/favicon.ico"
    COMMENT "Finishing the site: favicon.ico, sw.js, precompressed copies"
    VERBATIM)
  add_custom_target(${target}_site ALL DEPENDS "${site}/sw.js")

  # The preloaded data changes when any content file does: relink then.
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*"
       "${CMAKE_SOURCE_DIR}/config/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${content_files} ${oggs} ${OVELSPIRE_ART_OUTPUTS}
    "${CMAKE_SOURCE_DIR}/platform/web/pre.js" "${CMAKE_SOURCE_DIR}/platform/web/library_pixels.js")

  # vorbisfile's pkg-config names only itself; a static link also needs what it calls.
  target_link_libraries(${target} PRIVATE
    "${OVELSPIRE_WEB_DEPS}/lib/libvorbis.a" "${OVELSPIRE_WEB_DEPS}/lib/libogg.a")
  set_target_properties(${target} PROPERTIES
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${site}"
    # Emscripten's JavaScript tools need Debian's node modules.
    RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sFETCH=1
    -sINVOKE_RUN=0
    -sMINIFY_HTML=0
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['callMain','FS','addRunDependency','removeRunDependency']"
    # SDL2 built from source calls these JavaScript helpers (the list is in a file: its
    # dollar signs do not survive make and the shell).
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/platform/web/library_funcs.json"
    -lidbfs.js
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/pre.js"
    # The screen density SDL sees is the canvas pixel budget's (web_main.cpp).
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/platform/web/library_pixels.js"
    # Only what the game reads at run time: no SVG sources, no sound recipes, no notes.
    "SHELL:--exclude-file *.svg"
    "SHELL:--exclude-file *.md"
    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/content/sounds/*"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@${root}/content"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/config@${root}/config"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/content/art@${root}/build/content/art"
    "SHELL:--preload-file ${stage}/sounds@${root}/build/content/sounds")
endfunction()
