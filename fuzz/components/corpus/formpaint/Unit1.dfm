object Form1: TForm1
  Left = 200
  Top = 108
  Width = 435
  Height = 300
  Caption = 'Form1'
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object Label3DBorder1: TLabel3DBorder
    Left = 232
    Top = 144
    Width = 84
    Height = 21
    BorderStyle = bsRaisedFrame
    Caption = 'Label3DBorder1'
  end
  object Button1: TButton
    Left = 232
    Top = 64
    Width = 75
    Height = 23
    Caption = 'Button1'
    TabOrder = 0
    OnClick = Button1Click
  end
  object Timedmsg1: TTimedmsg
    Comments = 'A Timed Message Component'
    Caption = 'Message'
    Comments2 = 'Extended Message'
    MSGTitle = 'Velm Timed Message'
    DelaySecs = '6'
    BevelWidth = '10'
    BevelInner = bvLowered
    BorderStyle = bsSingle
    Font.Color = clMaroon
    Font.Height = -13
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    Left = 80
    Top = 32
  end
  object Timedmsg2: TTimedmsg
    Comments = 'A Timed Message Component'
    MSGTitle = 'Velm Timed Message'
    DelaySecs = '6'
    BevelWidth = '1'
    BevelOuter = bvNone
    Font.Color = clBlack
    Font.Height = -12
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    Left = 80
    Top = 72
  end
end
