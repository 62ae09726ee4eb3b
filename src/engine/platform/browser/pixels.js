// The canvas holds no more pixels than the picture needs: the game view (the largest 16:9
// rectangle in the page) is drawn at up to its content's own resolution, and the browser
// scales it up from there. A phone's full device scale would fill several times as many
// pixels for a picture of the same detail, and slow every frame.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__proxy: 'sync',
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    var MAX_VIEW_WIDTH = 1280;
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1;
    var width = Math.min(innerWidth, innerHeight * 16 / 9);
    return width > 0 ? Math.max(1, Math.min(ratio, MAX_VIEW_WIDTH / width)) : ratio;
  },
});
