// The player's controls, written for old script engines too (no newer syntax, no libraries).
// Playback is simulated: the service streams nothing.
(function () {
  var tracks = document.getElementById("tracks").getElementsByTagName("li");
  var current = 0;
  var elapsed = 0;
  var timer = null;

  function byId(id) { return document.getElementById(id); }

  function text(element, value) {
    if (element.textContent !== undefined) element.textContent = value;
    else element.innerText = value;
  }

  function textOf(element) {
    return element.textContent !== undefined ? element.textContent : element.innerText;
  }

  function part(row, className) {
    var spans = row.getElementsByTagName("span");
    for (var i = 0; i < spans.length; i++) {
      if (spans[i].className === className) return textOf(spans[i]);
    }
    return "";
  }

  function seconds(clock) {
    var pieces = clock.split(":");
    return parseInt(pieces[0], 10) * 60 + parseInt(pieces[1], 10);
  }

  function clock(total) {
    var rest = total % 60;
    return Math.floor(total / 60) + ":" + (rest < 10 ? "0" : "") + rest;
  }

  function length() { return seconds(part(tracks[current], "length")); }

  function show() {
    var row = tracks[current];
    text(byId("title"), part(row, "name"));
    text(byId("artist"), part(row, "by"));
    text(byId("cover-letter"), part(row, "name").charAt(0));
    text(byId("length"), part(row, "length"));
    text(byId("elapsed"), clock(elapsed));
    text(byId("state"), timer ? "Playing" : "Paused");
    text(byId("play"), timer ? "Pause" : "Play");
    byId("fill").style.width = Math.round(100 * elapsed / length()) + "%";
    for (var i = 0; i < tracks.length; i++) {
      tracks[i].className = i === current ? "current" : "";
    }
  }

  function tick() {
    elapsed += 1;
    if (elapsed >= length()) {
      current = (current + 1) % tracks.length;
      elapsed = 0;
    }
    show();
  }

  function play() {
    if (!timer) timer = window.setInterval(tick, 1000);
    show();
  }

  function pause() {
    if (timer) window.clearInterval(timer);
    timer = null;
    show();
  }

  function choose(index) {
    current = (index + tracks.length) % tracks.length;
    elapsed = 0;
    play();
  }

  function onClick(element, handler) {
    element.onclick = function () { handler(); return false; };
  }

  onClick(byId("play"), function () { if (timer) pause(); else play(); });
  onClick(byId("previous"), function () { choose(current - 1); });
  onClick(byId("next"), function () { choose(current + 1); });
  for (var i = 0; i < tracks.length; i++) {
    (function (index) {
      onClick(tracks[index].getElementsByTagName("a")[0], function () { choose(index); });
    })(i);
  }
  show();
})();
