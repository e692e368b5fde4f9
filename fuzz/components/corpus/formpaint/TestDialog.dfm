object TestDialog: TTestDialog
  Left = 212
  Top = 129
  BorderIcons = []
  BorderStyle = bsDialog
  Caption = 'Test dialog'
  ClientHeight = 103
  ClientWidth = 269
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  FormStyle = fsStayOnTop
  KeyPreview = True
  OldCreateOrder = False
  Position = poScreenCenter
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 13
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 269
    Height = 103
    Align = alClient
    BevelInner = bvRaised
    BevelOuter = bvLowered
    BevelWidth = 2
    ParentColor = True
    TabOrder = 0
    object Label1: TLabel
      Left = 4
      Top = 31
      Width = 261
      Height = 32
      Align = alTop
      Alignment = taCenter
      Caption = 'A line of text'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'Arial'
      Font.Style = []
      ParentFont = False
      Transparent = True
      WordWrap = True
    end
  end
  object CloseButton: TBitBtn
    Left = 180
    Top = 62
    Width = 81
    Height = 33
    Cancel = True
    Caption = 'Close'
    ModalResult = 6
    TabOrder = 1
    Visible = False
    OnClick = CloseButtonClick
    Glyph.Data = {
      89504E470D0A1A0A0000000D4948445200000024000000120802000000BC41EB
      7F000000924944415478DACDD5D90A84400C44D17C7AFEBC079C815ED2752D1F
      460DF522420EB11723336E4B3C89B5E8C931D8A589224C4AE835AC3DD699DA51
      7B6A88EFABFCD58CAD33791E7FB423397A13C643288CE7430C3C8DA1B7C3A646
      5B0FB1E1314F30D93A2E6075916CAC7A16563D135B3C175B3C85B1A7B73E7A15
      333DE3E4C2FAE110EEF5C805B7FE6589BDF7FC62FE9A0F67BBDDF21E0D613400
      00000049454E44AE426082}
    NumGlyphs = 2
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 6000
    OnTimer = Timer1Timer
    Left = 80
    Top = 32
  end
end
