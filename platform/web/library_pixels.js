// A link-time JavaScript library (cmake/Web.cmake): the screen density the game's code sees.
//
// SDL sizes the canvas at its CSS size times emscripten_get_device_pixel_ratio() and draws at
// that size. The game asks for fewer pixels than a dense phone screen has (the canvas pixel
// budget, canvas_budget.h): web_main.cpp puts the budget's ratio in Module.ovelspirePixelRatio
// and this answer follows it; the page's own devicePixelRatio is left alone.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    var r = Module['ovelspirePixelRatio'];
    if (typeof r === 'number' && r > 0) return r;
    return (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
  },
});
