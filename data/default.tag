; Corvalind/386 tagline file.
;
; One tagline per line. Empty lines and lines starting with ";" are left out.
; "[COMMENT]text" is a heading in the tagline list and is never chosen;
; "[ALTLIST]name" switches to the tagline file "name";
; "[EXTERNAL]text" runs the tagline manager set up in the configuration.
; Macros such as @RTO@ (the addressee) work in taglines too.

[COMMENT]--- Offline and proud ---
Read offline, reply at leisure, upload at 2400 baud.
My mail arrives once a night and I like it that way.
Offline: the only place where the line is never busy.
I don't surf. I download, unpack and read.
Packed with care, unpacked with joy.
One packet a day keeps the long-distance bill away.
Sorry for the late reply - my reply packet was still zipping.
This message was composed without a carrier signal.
Caught up on 3,117 messages. Area list says: 0 unread. Bliss.
Tonight's packet: 4 bulletins, 2 file lists and a flame war.

[COMMENT]--- Modems and boards ---
ATDT is my favourite greeting.
Busy signal? Redial. Busy signal? Redial. Busy signal? Bedtime.
The sysop is always right. Especially when he isn't.
Support your local board: upload something.
CONNECT 14400 - the sweetest words in the language.
NO CARRIER is not a personal opinion.
My other computer is a 386 running a four-line board.
Ratio? I thought that was a maths problem.
The echo was quiet, so I answered myself.

[COMMENT]--- Quoting etiquette ---
Quote only what you answer; the rest of us read it yesterday.
> > > > Somewhere in here is what I agreed with.
Re: Re: Re: Re: Re: what were we talking about?
I cut your quote down to size. You're welcome.
Lines of text and no carriage return - must be a paragraph.

[COMMENT]--- The reader itself ---
Corvalind/386: mail, the slow and thoughtful way.
Written with Corvalind/386 on @D@ at @T@.
Hello @RFTO@, this tagline was chosen at random just for you.
Ctrl-X saves, Ctrl-A aborts, Ctrl-Y removes regrets.
Every tagline in this file was typed by a human. Honest.
Taglines: the bumper stickers of the message base.
I'd steal a better tagline, but this one was free.
Tagline not found. Using this one instead.
