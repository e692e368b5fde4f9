object Form1: TTestForm
  Left = 10
  Top = 20
  object Box1: TBox
    Left = 4
    object Glass1: TGlassBox
      Top = 2
      Transparent = False
    end
  end
  object Gadget1: TGadget
    Caption = 'It''s'#13#10'two lines'
    Count = 3
    Shape = shStar
    Flat = True
    Shade = shRed
    Version = 2
    Pen.Width = 5
    Pen.Styles = [psDash, psDot]
    ParentPen = False
    Buddy = Gadget2
    Data = {
      0001FF}
    OnClick = GadgetClick
    OnMouseDown = GadgetMouseDown
    Left = 80
    Top = 32
  end
  object Gadget2: TStrictGadget
    Shade = 12345
    Version = 1
    Buddy = Gadget1
  end
end
