# Help topics for the living will (LIW.lcs), made for each state from its row
# of data/health-care/states.tsv. General guidance; the rules for signing a
# living will differ from state to state.

@ 100 Signing Instructions
A living will has effect only if it is signed in the way the law requires.
{{#if CHECKED}}
The signing rules in this document follow the law of {{STATE}} as it stood
when this document was prepared. Laws and official forms change, so before
you sign, check {{STATE}}'s current rules and any official state form, for
example with your doctor's office, a hospital, a legal aid office or a
lawyer.
{{#else}}
The signing rules in this document follow a general form that is stricter
than most states require. They have not been checked against the law of
{{STATE}}. Before you sign, you must check {{STATE}}'s current rules and any
official state form, for example with your doctor's office, a hospital, a
legal aid office or a lawyer. Some states have an official form or require
particular wording, notices or witness statements. If {{STATE}} does, use
the state's form or make sure this document meets its requirements.
{{/if}}

- Read the whole document before you sign. Make sure that every choice says what you want. Do not make changes by hand; change your answers and print the document again.
- The number of adult witnesses this document asks for is {{WITNESSES}}. Sign while all of your witnesses watch. Each witness then signs the Statement of Witnesses and prints his or her name and address while you watch.
- {{WITNESS_RULES}} Each witness signs a statement about this, so choose your witnesses with care.
{{#if NOTARY}}
- Sign in front of a notary public as well, at the same sitting as the witnesses if you can. The notary will ask you for photo identification and completes the Notary's Acknowledgment. The notary should not also be one of your witnesses.
{{/if}}
- Sign in ink, with your usual signature, and fill in the date and the city and state where you sign.
- You must be able to understand what you are signing. If anyone may later question that, ask your doctor to note in your record that you were able to make decisions when you signed.

After signing:

- Keep the signed original where it can be found quickly, not in a safe deposit box that others cannot open.
- Give copies to your doctors and ask that a copy be placed in your medical record. Take a copy with you when you go into a hospital or nursing home.
- Give copies to your health care agent, if you have one, and to the family members or friends who would be with you in a crisis. Talk to them about your wishes.
- Keep a list of everyone who has a copy, so that you can tell them if you change or cancel it.

@ 101 Who Makes a Living Will
Any adult who is able to make his or her own health care decisions may make
a living will. It states what treatment you want, and do not want, at the
end of life. It is used only when you can no longer make or communicate your
own decisions; as long as you can, your doctors will ask you.

This document is prepared for a person who lives in {{STATE}}. If you live
in another state, use that state's version. Many states honor a living will
made in another state, but not all do in every respect, so if you move or
spend much of the year elsewhere, check the rules there.

Type your full legal name as it appears on your identification. Your
address and date of birth help doctors and hospitals be sure that the
document is yours.

@ 102 Life-Sustaining Treatment
Life-sustaining treatment is treatment that keeps the body going, such as a
breathing machine, cardiopulmonary resuscitation (CPR) or kidney dialysis,
without curing the condition. Your living will tells your doctors what you
want if two things are true: you cannot decide for yourself, and two doctors
have found that you are either in a terminal condition or permanently
unconscious.

- A terminal condition is an incurable and irreversible illness or injury that is expected to cause death within a relatively short time.
- Permanently unconscious means that you are not aware of yourself or your surroundings and are not expected to wake, as in an irreversible coma or a persistent vegetative state.

You have two choices:

- Do not prolong my life: treatment that would only prolong your dying or keep you unconscious is not started, or is stopped, and you are allowed to die naturally. You are still kept comfortable.
- Prolong my life: you want every treatment that generally accepted health care standards allow, for as long as possible.

There is no right or wrong answer. Think about your values and beliefs, and
talk to your doctor and your family before you decide.

@ 103 Artificial Nutrition and Hydration
Artificial nutrition and hydration means food and water given by medical
means, through a tube into the nose, stomach or intestines, or through a
vein, to a person who cannot eat or drink. It does not mean help with eating
or drinking by mouth.

Many people feel differently about tube feeding than about other treatment,
and some states give it special rules. For that reason this living will asks
about it separately when you choose not to prolong your life:

- Withhold or withdraw it too: tube feeding and fluids are treated like other life-sustaining treatment.
- Give it to me: you want tube feeding and fluids even though other life-sustaining treatment is withheld or stopped.

If you choose to prolong your life, the living will asks for artificial
nutrition and hydration as part of that choice.

@ 104 Relief From Pain
Whatever you choose, your living will asks that you be kept clean and
comfortable and that you receive comfort care, which is medicine and other
care to relieve pain and distress.

When you choose not to prolong your life, you may also say that you want
relief from pain even if the medicine needed might hasten your death. Many
people choose this because comfort matters most to them at the end of life.
If you uncheck it, your doctors will try to relieve your pain in ways that
are not expected to shorten your life.

@ 105 Other Instructions
You may add instructions of your own, for example:

- whether you would rather die at home or in a hospice if that is possible;
- treatments you want or do not want in particular, such as blood transfusions or antibiotics;
- religious or personal beliefs that your doctors should respect;
- whether you want to be an organ donor (you may also use the separate Organ Donation document).

Write clearly and simply. Do not contradict the choices you made on the
earlier pages; if your instructions are unclear, your doctors may not be
able to follow them.

Some states limit what a living will can do while the person who made it is
pregnant. If that may matter to you, check {{STATE}}'s rules.

@ 106 Keeping Your Living Will Up to Date
Review your living will every few years, and whenever your health or your
wishes change, for example after a serious diagnosis.

You may cancel (revoke) your living will at any time. The safest way is to
tell your doctor, to write and sign a statement that you revoke it, to
destroy the original and to ask everyone who has a copy to destroy theirs.
A new living will replaces the old one.

A living will is not a medical order. In many states, emergency medical
workers called to your home follow a separate order signed by your doctor,
not a living will. If you are seriously ill, ask your doctor whether such
an order is right for you.

You may also want to name a health care agent, someone you trust to make
decisions for you, with a health care power of attorney.
