; "Open with" for .txt files, included by the installer's and the uninstaller's sections. The program
; is offered for text files without becoming their default: .txt's own value and its other keys are
; left alone. SHCTX is HKLM for an installation for all users, HKCU otherwise, as the rest of the
; installer's keys; Windows reads both as HKCR.

!ifndef SLIDEVIEWER_OPEN_WITH_NSH
!define SLIDEVIEWER_OPEN_WITH_NSH

!define SLIDEVIEWER_APPLICATION_KEY "Software\Classes\Applications\slideviewer-config.exe"
!define SLIDEVIEWER_OPEN_WITH_LIST_KEY "Software\Classes\.txt\OpenWithList"
; SHCNE_ASSOCCHANGED: Explorer reads the associations again.
!define SLIDEVIEWER_ASSOCIATIONS_CHANGED "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"

!macro SLIDEVIEWER_REGISTER_OPEN_WITH
  WriteRegStr SHCTX "${SLIDEVIEWER_APPLICATION_KEY}" "FriendlyAppName" "Slide Viewer Config"
  WriteRegStr SHCTX "${SLIDEVIEWER_APPLICATION_KEY}\shell\open\command" "" '"$INSTDIR\bin\slideviewer-config.exe" "%1"'
  ; Offered for .txt files only.
  WriteRegStr SHCTX "${SLIDEVIEWER_APPLICATION_KEY}\SupportedTypes" ".txt" ""
  WriteRegStr SHCTX "${SLIDEVIEWER_OPEN_WITH_LIST_KEY}\slideviewer-config.exe" "" ""
  System::Call "${SLIDEVIEWER_ASSOCIATIONS_CHANGED}"
!macroend

; Only the keys written above: the keys they lie in are left, .txt being Windows' own (an OpenWithList
; that the installer had to make stays, empty).
!macro SLIDEVIEWER_UNREGISTER_OPEN_WITH
  DeleteRegKey SHCTX "${SLIDEVIEWER_OPEN_WITH_LIST_KEY}\slideviewer-config.exe"
  DeleteRegKey SHCTX "${SLIDEVIEWER_APPLICATION_KEY}"
  System::Call "${SLIDEVIEWER_ASSOCIATIONS_CHANGED}"
!macroend

!endif
