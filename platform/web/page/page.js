// The page's side of the program: where start-up failures are shown, when the first frame
// was drawn, and window.signrunner, through which a person's console, the browser test and
// the benchmark read the run back:
//   signrunner.summary()        the run as an object (app/web/web_main.cpp says what is in it)
//   signrunner.button(op)       where the visible button bound to operation `op` is, in CSS
//                               pixels ({left, top, width, height}), or null
//   signrunner.firstFrameMs     milliseconds from navigation to the first frame drawn
Module.signrunnerPage = {
  firstFrameShown: function () {
    window.signrunner.firstFrameMs = performance.now();
  },
  showFailure: function (text) {
    const box = document.getElementById('failure');
    if (!box) return;
    box.textContent = text;
    box.hidden = false;
  },
};

window.signrunner = {
  firstFrameMs: null,
  summary: function () {
    if (!Module.calledRun) return null;
    return JSON.parse(UTF8ToString(Module._signrunner_summary_json()));
  },
  button: function (operation) {
    if (!Module.calledRun) return null;
    const text = allocateUTF8(operation);
    try {
      return JSON.parse(UTF8ToString(Module._signrunner_button_json(text)));
    } finally {
      _free(text);
    }
  },
};
