// The page's sound: a queue of the engine's mono samples, written once a frame by the
// engine's output (platform/web/audio/web_audio_output.cpp) and played by one audio node.
// Browsers let a page start sound only from a gesture, and Chromium does not count a touch
// start as one: the context is made and resumed on touch end, pointer up, click and key down,
// whichever comes first. A hidden page suspends it (the engine pauses with it).
Module.signrunnerAudio = (function () {
  const RingFrames = 1 << 15;  // 0.68 s at 48 kHz; the engine keeps at most 0.3 s queued
  const NodeFrames = 1024;     // one block of the node, about 21 ms
  const ring = new Float32Array(RingFrames);
  let written = 0;  // frames written and played since the context started
  let played = 0;
  let context = null;
  let paused = false;

  function start() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    context = new Context({ latencyHint: 'interactive' });
    // A script node: the same on every browser that has Web Audio, and fed from the frame
    // loop's thread, as the engine mixes only there.
    const node = context.createScriptProcessor(NodeFrames, 0, 1);
    node.onaudioprocess = function (event) {
      const out = event.outputBuffer.getChannelData(0);
      const available = Math.min(out.length, written - played);
      for (let i = 0; i < available; ++i) out[i] = ring[(played + i) % RingFrames];
      out.fill(0, available);
      played += available;
    };
    node.connect(context.destination);
  }

  function unlock() {
    if (!context) start();
    if (context && context.state !== 'running' && !paused) context.resume();
  }
  for (const type of ['touchend', 'pointerup', 'click', 'keydown'])
    window.addEventListener(type, unlock, { capture: true, passive: true });

  return {
    state: function () { return context ? context.state : 'none'; },
    running: function () { return !!context && context.state === 'running' && !paused; },
    sampleRate: function () { return context ? context.sampleRate : 0; },
    queuedFrames: function () { return written - played; },
    push: function (samples) {
      const count = Math.min(samples.length, RingFrames - (written - played));
      for (let i = 0; i < count; ++i) ring[(written + i) % RingFrames] = samples[i];
      written += count;
    },
    setPaused: function (value) {
      paused = value;
      if (!context) return;
      if (paused) context.suspend();
      else context.resume();
    },
  };
})();
