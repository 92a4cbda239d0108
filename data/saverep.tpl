; saverep.tpl - the header written in front of a stored reply saved to a file.
;
; Lines starting with ";" are comments and are not written. Every other line, an
; empty one included, is written with its macros replaced; the reply's text follows.
; To save without this header, tick "Without header" in the save dialog.
;
; Macros of the reply (a name between two "@"):
;   @RAREA@            title of the area the reply is for
;   @RFROM@ @RFFROM@   sender, and the sender's first name; @RLFROM@ the last name
;   @RTO@ @RFTO@       addressee, and the addressee's first name; @RLTO@ the last name
;   @RSUBJ@ @RDATE@    subject and the date the reply was written
;   @BBS@ @SYSOP@      the board and its sysop; @FORMAT@ the packet format
;   @D@ @T@            today's date and the time now
; A format after a "." lays a value out: @RFROM.20@ cuts it to 20 characters,
; @RFROM:20@ also fills it up to 20, @RSUBJ.40C'-@ centres it between dashes.
; Do not use @CR@ here: every line already ends with a line end.
;
============================================================================
Area: @RAREA@
From: @RFROM:36@  @RDATE@
To  : @RTO@
Subj: @RSUBJ@
============================================================================
