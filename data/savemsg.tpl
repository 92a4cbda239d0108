; savemsg.tpl - the header written in front of a message saved to a file.
;
; Lines starting with ";" are comments and are not written. Every other line, an
; empty one included, is written with its macros replaced; the message text follows.
; To save without this header, tick "Without header" in the save dialog.
;
; Macros (a name between two "@"):
;   @AT@ @LAT@         area tag (8 characters upper-cased / 20 characters, for file names)
;   @AREA@             area title
;   @FROM@ @FFROM@     sender, and the sender's first name; @LFROM@ the last name
;   @TO@ @FTO@ @LTO@   the same for the addressee
;   @SUBJ@ @DATE@      subject and date of the message; @MSGNUM@ its number
;   @FLAG_READ@ @FLAG_REPLIED@ @FLAG_SAVED@ @FLAG_PRINTED@   "Yes" or "No"
;   @MARK_SAVE@ @MARK_REPLY@ @MARK_PRINT@ @MARK_DEL@         the mark's name, or nothing
;   @BBS@ @SYSOP@      the board and its sysop; @FORMAT@ the packet format
;   @D@ @T@            today's date and the time now
; A format after a "." lays a value out: @FROM.20@ cuts it to 20 characters,
; @FROM:20@ also fills it up to 20, @SUBJ.40C'-@ centres it between dashes,
; @MSGNUM.8R@ puts it at the right end of 8 columns.
; Do not use @CR@ here: every line already ends with a line end.
;
============================================================================
Area: @AT@ / @AREA@
From: @FROM:36@  Msg #@MSGNUM@
To  : @TO:36@  @DATE@
Subj: @SUBJ@
============================================================================
