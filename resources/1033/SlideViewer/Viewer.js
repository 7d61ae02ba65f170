// The slide viewer of an exported presentation: the side list names the slides, one
// slide's picture is shown at a time. List items are "ListItem<n>", slides "Slide<n>".
var currentSlide = 0;

function SlideCount() {
  var count = 0;
  while (document.getElementById("Slide" + (count + 1))) count++;
  return count;
}

function ShowSlide(n) {
  var count = SlideCount();
  if (n < 1 || n > count) return;
  if (currentSlide > 0) {
    document.getElementById("Slide" + currentSlide).style.display = "none";
    var oldItem = document.getElementById("ListItem" + currentSlide);
    if (oldItem) oldItem.className = oldItem.className.replace(/\s*current/g, "");
  }
  currentSlide = n;
  document.getElementById("Slide" + n).style.display = "block";
  var item = document.getElementById("ListItem" + n);
  if (item) item.className += " current";
  var position = document.getElementById("position");
  if (position) position.innerHTML = "Slide " + n + " of " + count;
}

function OrderNumber(element) {
  var n = parseInt(element.getAttribute("ordernumber"), 10);
  if (isNaN(n)) n = parseInt(element.id.replace("ListItem", ""), 10);
  return n;
}

function OnListMouseOver(element) { element.className += " hover"; }

function OnListMouseOut(element) { element.className = element.className.replace(/\s*hover/g, ""); }

function OnListItemClick(element) { ShowSlide(OrderNumber(element)); }

function ShowNextSlide() { ShowSlide(currentSlide + 1); }

function ShowPreviousSlide() { ShowSlide(currentSlide - 1); }

function OnViewerKeyDown(event) {
  var key = event.keyCode;
  if (key === 39 || key === 34 || key === 32) ShowNextSlide();
  else if (key === 37 || key === 33) ShowPreviousSlide();
}

// The page shows every slide until the script runs; from here on one at a time.
function OnViewerLoad() {
  document.body.className = "scripted";
  document.onkeydown = OnViewerKeyDown;
  ShowSlide(1);
}
