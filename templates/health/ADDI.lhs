# Help topics for the advance health care directive (ADDI.lcs), made for each
# state that uses it from its row of data/health-care/states.tsv. General
# guidance; the rules for signing a directive differ from state to state.

@ 100 Signing Instructions
An advance health care directive has effect only if it is signed in the way
the law requires.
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
particular wording, notices, witness statements or a statement signed by the
agent. If {{STATE}} does, use the state's form or make sure this document
meets its requirements.
{{/if}}

- Read the whole directive before you sign. Make sure that it names the right people and says what you want. Do not make changes by hand; change your answers and print the directive again.
- The number of adult witnesses this document asks for is {{WITNESSES}}. Sign while all of your witnesses watch. Each witness then signs the Statement of Witnesses and prints his or her name and address while you watch.
- {{WITNESS_RULES}} Each witness signs a statement about this, so choose your witnesses with care.
{{#if NOTARY}}
- Sign in front of a notary public as well, at the same sitting as the witnesses if you can. The notary will ask you for photo identification and completes the Notary's Acknowledgment. The notary should not also be one of your witnesses.
{{/if}}
- Your agent and alternate agent should not sign as witnesses.
- Sign in ink, with your usual signature, and fill in the date and the city and state where you sign.
- You must be able to understand what you are signing. If anyone may later question that, ask your doctor to note in your record that you were able to make decisions when you signed.

After signing:

- Keep the signed original where it can be found quickly, not in a safe deposit box that others cannot open.
- Give copies to your agent and alternate agent, if you named them, and talk to them about your wishes.
- Give copies to your doctors and ask that a copy be placed in your medical record. Take a copy with you when you go into a hospital or nursing home.
- If you made a decision about organ donation, tell your family, and register your decision with {{STATE}}'s donor registry as well. You can usually do this when you get or renew your driver's license or state identification card.
- Keep a list of everyone who has a copy, so that you can tell them if you change or cancel it.

@ 101 Who Makes an Advance Health Care Directive
Any adult who is able to make his or her own health care decisions may make
an advance health care directive. In one document you may name a health
care agent to make medical decisions for you, give your own instructions
about treatment at the end of life, and record your decision about organ
donation. The directive is used only when you cannot make or communicate
your own decisions; as long as you can, your doctors will ask you.

This document is prepared for a person who lives in {{STATE}}. If you live
in another state, use that state's version. Many states honor a directive
made in another state, but not all do in every respect, so if you move or
spend much of the year elsewhere, check the rules there.

Type your full legal name as it appears on your identification. Your
address and date of birth help doctors and hospitals be sure that the
document is yours.

@ 102 Naming a Health Care Agent
Your health care agent speaks for you with your doctors when you cannot.
Naming an agent is usually wise, because no written instruction can foresee
every situation, and your agent can weigh the choices as they arise.

If you do not name an agent, the directive holds your instructions about
life-sustaining treatment only. Your doctors then follow them, and other
decisions are made by the people the law allows, often your closest
relatives.

If you already have a health care power of attorney and want to keep it,
you may leave this box unchecked; this directive then does not cancel it.

@ 103 Choosing Your Agent
Choose someone who knows you well, who will respect your wishes even if he
or she would choose differently, who can make hard decisions under pressure,
and who can be reached quickly.

- {{AGENT_RULES}}
- Your agent should be at least 18 years old.
- Talk to the person before you name him or her, and make sure he or she is willing to serve.
- Give a telephone number where the agent can be reached at any hour.

If your agent is your husband or wife and your marriage ends by divorce or
annulment, or you become legally separated, this directive no longer lets
that person act as your agent.

@ 104 Naming an Alternate Agent
Your alternate agent makes decisions for you only if your agent is not
willing, able or reasonably available to do so, for example because your
agent cannot be reached in an emergency, is ill, or has died. The same
advice applies as for choosing your agent. It is wise to name an alternate.

@ 105 Limits on Your Agent
Without limits, your agent may make any health care decision you could make
yourself, including decisions about life-sustaining treatment and tube
feeding, always following your instructions and wishes. You may keep your
agent from making particular decisions, for example about a treatment that
is against your religious beliefs. Write each limit plainly. Your agent must
also respect any limit that the law itself sets; in some states certain
treatments or placements always need your own consent or a court's order.

@ 106 Your Medical Records
A federal law, the Health Insurance Portability and Accountability Act of
1996 (HIPAA), and state laws protect the privacy of your health
information. This directive lets your agent see and receive that
information so that he or she can make informed decisions.

If you leave the box checked, your agent may talk with your doctors and see
your records at once, even while you can still decide for yourself. This is
useful because your agent may need information to learn that you can no
longer decide, and because it lets your agent help you during an illness.
The directive then includes the statements that the privacy rules expect in
such a permission. If you uncheck it, your agent may see your records only
when the agent's authority to make decisions begins.

Some doctors and hospitals also ask you to sign their own release form.

@ 107 Nominating a Guardian
If you cannot make decisions and there is a dispute about your care, or
this directive cannot be used, a court may appoint a guardian (in some
states called a conservator) to make personal decisions for you. You may
nominate your agent, or your alternate agent, for that role. The court
decides, but it usually gives weight to your choice.

@ 108 Your Own Instructions
You may give your own instructions about life-sustaining treatment, which
your agent and your doctors must follow, or leave those decisions to your
agent. Your agent then decides as he or she believes you would want, or,
if your wishes are not known, in your best interests.

If you give instructions, this directive also replaces any earlier living
will. If you leave them to your agent, an earlier living will is not
cancelled, and your agent must follow it.

@ 109 Life-Sustaining Treatment
Life-sustaining treatment is treatment that keeps the body going, such as a
breathing machine, cardiopulmonary resuscitation (CPR) or kidney dialysis,
without curing the condition. Your instructions are used if two things are
true: you cannot decide for yourself, and two doctors have found that you
are either in a terminal condition or permanently unconscious.

- A terminal condition is an incurable and irreversible illness or injury that is expected to cause death within a relatively short time.
- Permanently unconscious means that you are not aware of yourself or your surroundings and are not expected to wake, as in an irreversible coma or a persistent vegetative state.

You have two choices:

- Do not prolong my life: treatment that would only prolong your dying or keep you unconscious is not started, or is stopped, and you are allowed to die naturally. You are still kept comfortable.
- Prolong my life: you want every treatment that generally accepted health care standards allow, for as long as possible.

There is no right or wrong answer. Think about your values and beliefs, and
talk to your doctor, your agent and your family before you decide.

@ 110 Artificial Nutrition and Hydration
Artificial nutrition and hydration means food and water given by medical
means, through a tube into the nose, stomach or intestines, or through a
vein, to a person who cannot eat or drink. It does not mean help with eating
or drinking by mouth.

Many people feel differently about tube feeding than about other treatment,
and some states give it special rules. For that reason the directive asks
about it separately when you choose not to prolong your life:

- Withhold or withdraw it too: tube feeding and fluids are treated like other life-sustaining treatment.
- Give it to me: you want tube feeding and fluids even though other life-sustaining treatment is withheld or stopped.

If you choose to prolong your life, the directive asks for artificial
nutrition and hydration as part of that choice.

@ 111 Relief From Pain
Whatever you choose, your directive asks that you be kept clean and
comfortable and that you receive comfort care, which is medicine and other
care to relieve pain and distress.

When you choose not to prolong your life, you may also say that you want
relief from pain even if the medicine needed might hasten your death. If
you uncheck it, your doctors will try to relieve your pain in ways that are
not expected to shorten your life.

@ 112 Other Instructions
You may add instructions of your own, for example:

- whether you would rather die at home or in a hospice if that is possible;
- treatments you want or do not want in particular, such as blood transfusions or antibiotics;
- religious or personal beliefs that your doctors should respect.

Write clearly and simply. Do not contradict the choices you made on the
earlier pages; if your instructions are unclear, your doctors may not be
able to follow them.

Some states limit what an advance directive can do while the person who
made it is pregnant. If that may matter to you, check {{STATE}}'s rules.

@ 113 Organ Donation
You may use your directive to make a gift of your organs and tissues at
your death, called an anatomical gift, or to record that you do not want to
donate. If you leave the box unchecked, the directive says nothing about
donation.

- Any needed organs, tissues and parts: whatever can help someone may be used.
- Only those you list: for example kidneys, liver, heart, lungs, corneas, skin or bone. The directive also says that no other part may be given.
- No donation: you do not want to donate, and you do not want anyone else, such as your family, to agree to a donation for you after your death.

Donating organs may require keeping your body on a breathing machine for a
short time so that the organs stay usable. If you choose not to prolong your
life and also want to donate, talk to your doctor and your agent about it,
and consider saying in your other instructions whether you allow it.

Tell your family about your decision. Most states also keep a donor
registry, which you can usually join when you get or renew your driver's
license or state identification card, or through the state's registry
directly. Joining it makes your decision easy to find.

@ 114 Purposes of Your Gift
You may say how your gift may be used:

- Transplantation: placing an organ or tissue in the body of a patient who needs it.
- Therapy: treating patients in other ways, for example with skin grafts for burns or bone for surgery.
- Research: medical research into the causes and treatment of diseases.
- Education: teaching medical, nursing and other students.

If you check all four, or none, your gift may be used for any of them.

@ 115 Keeping Your Directive Up to Date
Review your directive every few years, and whenever your health, your
wishes or your relationship with your agent changes.

You may cancel (revoke) your directive at any time. The safest way is to
tell your agent and your doctors, to write and sign a statement that you
revoke it, to destroy the original and to ask everyone who has a copy to
destroy theirs. A new directive replaces the old one.

A directive is not a medical order. In many states, emergency medical
workers called to your home follow a separate order signed by your doctor,
not a directive. If you are seriously ill, ask your doctor whether such an
order is right for you.

The directive does not let your agent handle your money or property; that
needs a separate financial power of attorney.
