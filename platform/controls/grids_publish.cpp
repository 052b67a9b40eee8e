// Published properties of the grids.

#include "platform/controls/grids.h"

namespace qel {

namespace {

// Each enum's value names are registered in declaration order. The && short-circuits, so the
// scroll bar names are registered only when the option registration returns true.
const bool enumsRegistered =
    RegisterEnum<TGridOption>({"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine",
                               "goRangeSelect", "goDrawFocusSelected", "goRowSizing", "goColSizing",
                               "goRowMoving", "goColMoving", "goEditing", "goTabs", "goRowSelect",
                               "goAlwaysShowEditor", "goThumbTracking"}) &&
    RegisterEnum<TGridScrollBars>({"gsNone", "gsHorizontal", "gsVertical", "gsBoth"});

// The registration runs during static initialization, through the bool constant. The lambda adds
// TCustomGrid's properties on top of those registered for TCustomControl.
const bool customGridPublished = PublishClass<TCustomGrid,
                                              TCustomControl>("TCustomGrid", [](auto& p) {
    p.Unpublished();
    // The integer defaults are written as int64_t literals. The same form is used for FixedColor's
    // colour constant below.
    p.Prop("ColCount", &TCustomGrid::GetColCount, &TCustomGrid::SetColCount).Default(int64_t{5});
    p.Prop("RowCount", &TCustomGrid::GetRowCount, &TCustomGrid::SetRowCount).Default(int64_t{5});
    p.Prop("FixedCols", &TCustomGrid::GetFixedCols, &TCustomGrid::SetFixedCols).Default(int64_t{1});
    p.Prop("FixedRows", &TCustomGrid::GetFixedRows, &TCustomGrid::SetFixedRows).Default(int64_t{1});
    p.Prop("DefaultColWidth", &TCustomGrid::GetDefaultColWidth, &TCustomGrid::SetDefaultColWidth)
        .Default(int64_t{64});
    p.Prop("DefaultRowHeight", &TCustomGrid::GetDefaultRowHeight, &TCustomGrid::SetDefaultRowHeight)
        .Default(int64_t{24});
    p.Prop("GridLineWidth", &TCustomGrid::GetGridLineWidth, &TCustomGrid::SetGridLineWidth)
        .Default(int64_t{1});
    // The default option set is the four grid-line flags plus goRangeSelect. Its other ten
    // registered options are off by default.
    p.Prop("Options", &TCustomGrid::GetOptions, &TCustomGrid::SetOptions)
        .Default(
            TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect});
    // FixedColor is registered through p.Color rather than p.Prop.
    p.Color("FixedColor", &TCustomGrid::GetFixedColor, &TCustomGrid::SetFixedColor)
        .Default(int64_t{clBtnFace});
    // DefaultDrawing and ScrollBars pass the same member name as both getter and setter, unlike
    // the Get/Set pairs above.
    p.Prop("DefaultDrawing", &TCustomGrid::DefaultDrawing, &TCustomGrid::DefaultDrawing)
        .Default(true);
    p.Prop("ScrollBars", &TCustomGrid::ScrollBars, &TCustomGrid::ScrollBars).Default(gsBoth);
    p.Event("OnTopLeftChanged", &TCustomGrid::OnTopLeftChanged);
});

// TCustomDrawGrid registers only its four cell events. Its properties come from the TCustomGrid
// registration.
const bool customDrawGridPublished =
    PublishClass<TCustomDrawGrid, TCustomGrid>("TCustomDrawGrid", [](auto& p) {
        p.Unpublished();
        p.Event("OnDrawCell", &TCustomDrawGrid::OnDrawCell);
        p.Event("OnGetEditText", &TCustomDrawGrid::OnGetEditText);
        p.Event("OnSelectCell", &TCustomDrawGrid::OnSelectCell);
        p.Event("OnSetEditText", &TCustomDrawGrid::OnSetEditText);
    });

// Both concrete grids call this helper, so they publish the same names. The template parameter
// lets the TabStop accessors bind to the class being registered.
template <class C>
void publishGrid(TPublisher<C>& p) {
    // These names refer to properties and events registered on base classes, including the grid
    // ones declared above.
    p.Publish("Align", "Anchors", "Color", "ColCount", "Constraints", "Ctl3D", "DefaultColWidth",
              "DefaultRowHeight", "DefaultDrawing", "DragCursor", "DragKind", "DragMode", "Enabled",
              "FixedColor", "FixedCols", "RowCount", "FixedRows", "Font", "GridLineWidth",
              "Options", "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu",
              "ScrollBars", "ShowHint", "TabOrder", "Visible", "OnClick", "OnDblClick",
              "OnDrawCell", "OnEnter", "OnExit", "OnGetEditText", "OnKeyDown", "OnKeyPress",
              "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnSelectCell", "OnSetEditText",
              "OnTopLeftChanged");
    // TabStop is registered here with a default of true, rather than being named in the Publish
    // list.
    p.Prop("TabStop", &C::GetTabStop, &C::SetTabStop).Default(true);
}

const bool drawGridPublished =
    PublishClass<TDrawGrid, TCustomDrawGrid>("TDrawGrid", [](auto& p) { publishGrid(p); });
// TStringGrid is registered with TDrawGrid as its base, yet it calls publishGrid again with the
// same list.
const bool stringGridPublished =
    PublishClass<TStringGrid, TDrawGrid>("TStringGrid", [](auto& p) { publishGrid(p); });

}  // namespace

}  // namespace qel
