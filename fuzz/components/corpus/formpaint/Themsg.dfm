object msgbox: Tmsgbox
  Left = 212
  Top = 129
  BorderIcons = []
  BorderStyle = bsDialog
  Caption = 'Message'
  ClientHeight = 103
  ClientWidth = 269
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  FormStyle = fsStayOnTop
  KeyPreview = True
  Position = poScreenCenter
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 13
  object msgpanel: TPanel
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
    object Comments: TLabel
      Left = 4
      Top = 31
      Width = 261
      Height = 32
      Align = alTop
      Alignment = taCenter
      Caption = 'A message dialog that closes itself when its delay runs out'
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'Arial'
      Font.Style = []
      ParentFont = False
      Transparent = True
      WordWrap = True
    end
    object Extracomments: TLabel
      Left = 4
      Top = 72
      Width = 261
      Height = 27
      Align = alBottom
      Alignment = taCenter
      AutoSize = False
      Caption = 'Extracomments'
    end
    object MsgTitle: TLabelEffect
      Left = 4
      Top = 4
      Width = 261
      Height = 20
      DirectionHighlight = edDownRight
      DirectionShadow = edUpLeft
      ColourShadow = clGray
      EffectStyle = esSunken
      ColourScheme = csText
      Align = alTop
      Alignment = taCenter
      Caption = 'MsgTitle'
      Font.Color = clNavy
      Font.Height = -16
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
      Transparent = True
    end
    object Label1: TLabel
      Left = 4
      Top = 24
      Width = 261
      Height = 7
      Align = alTop
    end
  end
  object OKButton: TBitBtn
    Left = 180
    Top = 62
    Width = 81
    Height = 33
    Cancel = True
    Caption = 'Close'
    ModalResult = 6
    TabOrder = 1
    Visible = False
    OnClick = OKButtonClick
    Glyph.Data = {
      89504E470D0A1A0A0000000D4948445200000024000000120802000000BC41EB
      7F00000006624B474400FF00FF00FFA0BDA793000000F749444154388DBDD4C1
      168420080550F4CC7FF3F8F25A5809F8B0D9CCB03222AF98D500F95B7CD2B532
      DB583206ADC8C9E63B5388B187F4C5DBDC0BB72616A43BAB80BD7833ABAA6360
      66B4A0136916C12002A888F11DCE29B366D644F0C0BEA601445AFB1835314FF0
      25093FE8EC81AA8FB1266AEC5720AA47C480B163D433880A0955753BB67AC14E
      9DC14F5AF59762BCA4DA2B3191D8C4971E03C8631353F7C5AD5EF50956A7FCBE
      0C9989A5979F3C2A5DABD4A3F642743FAF6F4EE8A10805D7383647BCE704753F
      EFB3633C2E8978EB8E25C9AC49F56FF41B584B2BB9933226FCBFB5974A2F4904
      AB27DD4863EA634D7AA9C27E15271E72779CA3C345EB0000000049454E44AE42
      6082}
    NumGlyphs = 2
  end
  object MsgTimer: TTimer
    Enabled = False
    Interval = 6000
    OnTimer = MsgTimerTimer
  end
end
