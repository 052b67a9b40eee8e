/*
 * Keeps deferred repainting for top-level controls. Invalidate merges a control's visible
 * rectangle into its top-level's pending rectangle and queues that top-level once in a shared
 * list. FlushPaints later repaints that area onto the top-level's offscreen bitmap: window
 * controls fill their background and then paint their children in z-order, clipped by each parent.
 * Canvases are bound lazily. Outside a paint cycle, GetCanvas binds to the control's whole visible
 * area; inside a cycle, the cycle's clipping is kept. CaptureControl flushes first and then copies
 * the control's pixels.
 */
#include <algorithm>

#include "platform/controls/controls.h"
#include "platform/controls/controls_internal.h"

namespace qel {

namespace {

// Top-level controls with repaints pending, in the order they were first invalidated.
std::vector<TControl*>& pendingTops() {
    // Allocated once and never freed, so the list stays usable while other statics are being
    // destroyed.
    static auto* list = new std::vector<TControl*>;
    return *list;
}

// A bounding union with no special case for empty rectangles; Invalidate never passes one.
// Example: (0,0,10,10) with (5,5,20,8) gives (0,0,20,10).
TRect unionRect(const TRect& a, const TRect& b) {
    return Rect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                std::max(a.Bottom, b.Bottom));
}

// Controls in design state are painted even when hidden.
bool shows(const TControl& c) {
    return c.GetVisible() || c.GetComponentState().Contains(csDesigning);
}

// Marks the paint cycle on a control so that its Paint keeps the cycle's clipping.
struct CycleGuard {
    // Saves and restores the previous value, so a nested cycle (a child painted inside its
    // parent's cycle) leaves the outer flag set; the restore also runs when Paint throws.
    explicit CycleGuard(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~CycleGuard() { flag_ = old_; }
    bool& flag_;
    bool old_;
};

}  // namespace

// Adds Left and Top for this control and every ancestor except the top-level, whose own position
// never counts. Example: a child at (5,3) in a panel at (10,20) on a form gives (15,23).
TPoint TControl::SurfaceOrigin() const {
    TPoint p;
    for (const TControl* c = this; c->FParent; c = c->FParent) {
        p.X += c->FLeft;
        p.Y += c->FTop;
    }
    return p;
}

// The rectangle is cut by every ancestor's bounds, the top-level included, and is empty when an
// ancestor hides it completely.
TRect TControl::VisibleSurfaceRect() const {
    const TPoint o = SurfaceOrigin();
    TRect r = Bounds(o.X, o.Y, FWidth, FHeight);
    for (const TControl* p = FParent; p; p = p->FParent) {
        const TPoint po = p->SurfaceOrigin();
        IntersectRect(r, r, Bounds(po.X, po.Y, p->FWidth, p->FHeight));
    }
    return r;
}

// Only a top-level owns a surface; any child gets nullptr. A new surface takes the current size,
// and its whole client area is marked pending so the first flush paints everything.
TBitmap* TControl::GetSurface() {
    if (FParent) return nullptr;
    TopLevelState& state = Top();
    if (!state.surface) {
        state.surface = std::make_unique<TBitmap>(FWidth, FHeight);
        ControlAccess::MarkWholePending(*this);
    }
    return state.surface.get();
}

// The canvas copies the control's font only when it is created. Any drawing through it flags the
// top-level for presenting. Rebinding is skipped when the target, origin and clip are unchanged.
void TControl::BindCanvas(TBitmap* surface, TPoint origin, const TRect& clip) {
    if (!FCanvas) {
        FCanvas = std::make_unique<TCanvas>();
        FCanvas->GetFont()->Assign(FFont.get());
        FCanvas->OnChange = [this](TObject*) { TopLevel()->Top().needsPresent = true; };
    }
    if (surface == FBoundSurface && origin == FBoundOrigin && clip == FBoundClip) return;
    FCanvas->SetTarget(surface, origin, clip);
    FBoundSurface = surface;
    FBoundOrigin = origin;
    FBoundClip = clip;
}

void TControl::PaintOnSurface(TBitmap* surface, TPoint origin, const TRect& clip,
                              const std::function<void()>& paint) {
    if (surface)
        BindCanvas(surface, origin, clip);
    else
        GetCanvas();
    CycleGuard guard(FInPaintCycle);
    paint();
}

// Inside a paint cycle, the binding made by the cycle is kept, so drawing stays clipped to the
// area being repainted.
TCanvas* TControl::GetCanvas() {
    if (!FInPaintCycle) {
        TControl* top = TopLevel();
        BindCanvas(top->GetSurface(), SurfaceOrigin(), VisibleSurfaceRect());
    }
    return FCanvas.get();
}

// Empty visible rectangles queue nothing. hasPending keeps the top-level from being queued twice
// while its rectangle grows.
void TControl::Invalidate() {
    TControl* top = TopLevel();
    const TRect r = VisibleSurfaceRect();
    if (r.IsEmpty()) return;
    TopLevelState& state = top->Top();
    state.pending = state.hasPending ? unionRect(state.pending, r) : r;
    if (!state.hasPending) {
        state.hasPending = true;
        pendingTops().push_back(top);
    }
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::Update() { ControlAccess::FlushPaints(*TopLevel()); }

void TWinControl::PaintControl() { PaintWindow(); }

namespace {

void paintChild(TControl& c, TBitmap* surface, TPoint origin, const TRect& clip);

// Fills the control's background and paints it and its children, children in z-order.
void paintWin(TWinControl& w, TBitmap* surface, TPoint origin, const TRect& clip) {
    TRect c;
    if (!IntersectRect(c, clip, Bounds(origin.X, origin.Y, w.GetWidth(), w.GetHeight()))) return;
    ControlAccess::PaintOne(w, surface, origin, c, true);
    for (TControl* child : std::vector<TControl*>(w.Controls()))
        if (shows(*child))
            paintChild(*child, surface,
                       Point(origin.X + child->GetLeft(), origin.Y + child->GetTop()), c);
}

void paintChild(TControl& c, TBitmap* surface, TPoint origin, const TRect& clip) {
    if (auto* w = dynamic_cast<TWinControl*>(&c)) return paintWin(*w, surface, origin, clip);
    TRect r;
    if (IntersectRect(r, clip, Bounds(origin.X, origin.Y, c.GetWidth(), c.GetHeight())))
        ControlAccess::PaintOne(c, surface, origin, r, false);
}

}  // namespace

// The brush is set to the control's colour for the fill and then restored, so PaintControl sees
// the brush settings it left.
void ControlAccess::PaintOne(TControl& c, TBitmap* surface, TPoint origin, const TRect& clip,
                             bool fillBackground) {
    c.BindCanvas(surface, origin, clip);
    CycleGuard guard(c.FInPaintCycle);
    if (fillBackground) {
        TBrush* brush = c.FCanvas->GetBrush();
        const TColor color = brush->GetColor();
        const TBrushStyle style = brush->GetStyle();
        brush->SetColor(c.FColor);
        brush->SetStyle(bsSolid);
        c.FCanvas->FillRect(c.GetClientRect());
        brush->SetColor(color);
        brush->SetStyle(style);
    }
    c.PaintControl();
}

void ControlAccess::FlushPaints(TControl& top) {
    if (!top.FTopState) return;
    TBitmap* surface = top.GetSurface();
    TControl::TopLevelState& state = *top.FTopState;
    while (state.hasPending) {
        const TRect r = state.pending;
        // hasPending is cleared before painting. An Invalidate raised by the paint code therefore
        // queues a fresh rectangle, which the loop repaints before returning.
        state.hasPending = false;
        if (auto* w = dynamic_cast<TWinControl*>(&top))
            paintWin(*w, surface, Point(0, 0), r);
        else if (shows(top))
            PaintOne(top, surface, Point(0, 0), r, false);
        state.needsPresent = true;
    }
    // Every queued entry for this top-level is removed, duplicates included.
    std::erase(pendingTops(), &top);
}

void ControlAccess::FlushAllPaints() {
    // Painting may invalidate again; each round takes what is pending at its start.
    for (int round = 0; round < 4 && !pendingTops().empty(); ++round) {
        const std::vector<TControl*> tops = pendingTops();
        for (TControl* top : tops) FlushPaints(*top);
    }
}

bool ControlAccess::TakeNeedsPresent(TControl& top) {
    if (!top.FTopState || !top.FTopState->needsPresent) return false;
    top.FTopState->needsPresent = false;
    return true;
}

void ControlAccess::MarkWholePending(TControl& top) {
    TControl::TopLevelState& state = top.Top();
    // The whole client rectangle replaces the pending area instead of being merged with it.
    state.pending = top.GetClientRect();
    if (!state.hasPending) pendingTops().push_back(&top);
    state.hasPending = true;
}

// Only the queue entry is dropped; the state's pending fields are left as they are.
void ControlAccess::ForgetPending(TControl& top) { std::erase(pendingTops(), &top); }

std::unique_ptr<TBitmap> CaptureControl(TControl& control) {
    TControl* top = control.TopLevel();
    // The surface is fetched before flushing. A newly created surface marks everything pending, so
    // the flush below paints it fully.
    TBitmap* surface = top->GetSurface();
    ControlAccess::FlushPaints(*top);
    auto picture = std::make_unique<TBitmap>(control.GetWidth(), control.GetHeight());
    const TPoint o = ControlAccess::OriginOf(control);
    // The source is the control's full bounds on the surface, not cut to its visible part.
    const TRect source = Bounds(o.X, o.Y, control.GetWidth(), control.GetHeight());
    picture->GetCanvas()->CopyRect(control.GetClientRect(), surface->GetCanvas(), source);
    return picture;
}

}  // namespace qel
