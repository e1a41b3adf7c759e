// The page around the game: the loading screen, the messages the game shows, what a
// phone's browser must not do with touches, sound on the first touch, and offline visits.
(function () {
  'use strict';

  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var status = document.getElementById('status');
  var message = document.getElementById('message');
  var canvas = document.getElementById('canvas');

  function showMessage(text, fatal) {
    message.textContent = text;
    message.className = fatal ? 'fatal' : '';
    message.hidden = false;
    if (fatal) {
      loading.classList.add('done');
      console.error(text);
    } else {
      console.warn(text);
      setTimeout(function () { message.hidden = true; }, 6000);
    }
  }

  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  // No page scroll, pinch-zoom, double-tap zoom or long-press menu anywhere on the page.
  ['touchstart', 'touchmove', 'touchend', 'gesturestart'].forEach(function (type) {
    document.addEventListener(type, function (event) {
      if (event.cancelable) { event.preventDefault(); }
    }, { passive: false });
  });
  document.addEventListener('contextmenu', function (event) { event.preventDefault(); });

  // Browsers keep sound off until the player touches the page; touchend is the moment
  // iOS accepts.
  function resumeAudio() {
    var sdl = window.Module && window.Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') {
      sdl.audioContext.resume();
    }
  }
  ['touchend', 'pointerup', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, true);
  });

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('service-worker.js').catch(function (error) {
      console.warn('tossfall: no offline copy: ' + error);
    });
  }

  if (!hasWebGL2()) {
    showMessage('This browser cannot show Tossfall: it needs WebGL 2, which is turned off ' +
                'or missing here. Try an up-to-date Chrome, Firefox or Safari.', true);
    window.tossfallNoWebGL2 = true;
    return;
  }

  window.Module = {
    canvas: canvas,
    // One trace line or log line per call: the console is where tests read them.
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    setStatus: function (text) {
      var parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (parts) {
        progress.style.width = Math.round(100 * Number(parts[1]) / Number(parts[2])) + '%';
        status.textContent = 'Loading…';
      } else if (text) {
        status.textContent = text.replace(/\.\.\.$/, '…');
      }
    },
    showMessage: showMessage,
    gameStarted: function () {
      progress.style.width = '100%';
      requestAnimationFrame(function () {
        loading.classList.add('done');
        window.tossfallStarted = performance.now();
      });
    },
    onAbort: function (what) {
      showMessage('Tossfall stopped: ' + what, true);
    }
  };
  canvas.addEventListener('webglcontextlost', function (event) {
    event.preventDefault();
    showMessage('The graphics were lost; reload the page to go on.', true);
  });

  var script = document.createElement('script');
  script.src = 'tossfall.js';
  script.async = true;
  script.onerror = function () {
    showMessage('Tossfall could not be downloaded; check the connection and reload.', true);
  };
  document.body.appendChild(script);
})();
