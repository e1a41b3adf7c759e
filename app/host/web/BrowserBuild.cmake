# The browser build of tossfall: tossfall.js, tossfall.wasm and tossfall.data (the content
# and the fonts) beside the page, its manifest, icons and service worker, in build/web/app.
add_executable(tossfall
  ${CMAKE_CURRENT_SOURCE_DIR}/host/web/BrowserMain.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/host/web/BrowserHost.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/host/web/BrowserPage.cpp)
target_link_libraries(tossfall PRIVATE tossfall_app SDL2::SDL2)
tossfall_warnings(tossfall)

find_path(DEJAVU_FONT_DIR DejaVuSans.ttf
  PATHS /usr/share/fonts/truetype/dejavu
  NO_CMAKE_FIND_ROOT_PATH
  DOC "Folder of DejaVuSans.ttf and DejaVuSans-Bold.ttf (package fonts-dejavu-core)"
  REQUIRED)
set(_web_fonts ${CMAKE_CURRENT_BINARY_DIR}/web-fonts)
file(MAKE_DIRECTORY ${_web_fonts})
file(COPY ${DEJAVU_FONT_DIR}/DejaVuSans.ttf ${DEJAVU_FONT_DIR}/DejaVuSans-Bold.ttf
     DESTINATION ${_web_fonts})

# WebGL2 only (the GL folder speaks GLES 3.0); memory grows with the levels; exceptions as
# on desktops. Emscripten's SDL port would download at build time: the linked libSDL2 is
# the one tools/setup-web built. autoResumeAudioContext lets SDL's audio start on the first
# touch, which is when browsers let a page make sound.
# In a response file: the '$' of these names does not survive CMake's and the shell's escaping.
set(_link_settings ${CMAKE_CURRENT_BINARY_DIR}/web-link-settings.rsp)
file(WRITE ${_link_settings}
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n")
target_link_options(tossfall PRIVATE
  "@${_link_settings}"
  -fexceptions
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sENVIRONMENT=web -sMINIFY_HTML=0
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS']"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${_web_fonts}@/fonts")
# The data file is made by the link: a changed content file links again.
file(GLOB_RECURSE _content_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
set_property(TARGET tossfall APPEND PROPERTY LINK_DEPENDS ${_content_files})

# The page around the game, and its icons drawn at build time.
set(_page ${CMAKE_CURRENT_SOURCE_DIR}/host/web/page)
file(GLOB _page_files CONFIGURE_DEPENDS ${_page}/*.html ${_page}/*.js ${_page}/*.css
     ${_page}/*.webmanifest)
add_custom_target(tossfall_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_page_files} $<TARGET_FILE_DIR:tossfall>
  COMMAND python3 ${_page}/draw-icons.py $<TARGET_FILE_DIR:tossfall>
  DEPENDS ${_page_files} ${_page}/draw-icons.py
  VERBATIM)
add_dependencies(tossfall tossfall_page)
