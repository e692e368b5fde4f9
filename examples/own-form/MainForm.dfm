object MainForm: TMainForm
  Caption = 'Own form'
  ClientWidth = 320
  ClientHeight = 150
  Position = poScreenCenter
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  object Title: TLabelEffect
    Left = 8
    Top = 8
    Width = 304
    Height = 32
    AutoSize = False
    Alignment = taCenter
    Caption = 'A form of its own'
    ColourScheme = csGold
    EffectStyle = esShadow
    Font.Height = -21
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object Frame: TLabel3DBorder
    Left = 8
    Top = 52
    Width = 304
    Height = 28
    Alignment = taCenter
    VerticalAlign = vaCenter
    BorderStyle = bsFrame
    Caption = 'read from MainForm.dfm, embedded in the program'
  end
  object ShowButton: TButton
    Left = 110
    Top = 104
    Width = 100
    Height = 25
    Caption = '&Show'
    OnClick = ShowButtonClick
  end
  object Note: TTimedmsg
    Caption = 'Own form'
    MSGTitle = 'A timed message'
    Comments = 'Laid out in the form definition,'
    Comments2 = 'closing itself after two seconds.'
    DelaySecs = '2'
    BevelWidth = '2'
    BevelInner = bvLowered
    Font.Color = clNavy
    Font.Height = -13
    Font.Name = 'Arial'
    Font.Style = [fsBold]
  end
end
