# Help topics for the health care power of attorney (HCP.lcs), made for each
# state from its row of data/health-care/states.tsv. General guidance; the
# rules for signing it and for choosing an agent differ from state to state.

@ 100 Signing Instructions
A health care power of attorney has effect only if it is signed in the way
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

- Read the whole document before you sign. Make sure that it names the right people and says what you want. Do not make changes by hand; change your answers and print the document again.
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
- Give copies to your agent and your alternate agent, and talk to them about your wishes.
- Give copies to your doctors and ask that a copy be placed in your medical record. Take a copy with you when you go into a hospital or nursing home.
- Keep a list of everyone who has a copy, so that you can tell them if you change or cancel it.

@ 101 Who Makes a Health Care Power of Attorney
Any adult who is able to make his or her own health care decisions may sign
a health care power of attorney. In it you, the principal, name a health
care agent to make medical decisions for you if you become unable to make
or communicate them yourself, for example after an accident or during a
serious illness. It does not let anyone handle your money or property;
that needs a separate financial power of attorney.

This document is prepared for a person who lives in {{STATE}}. If you live
in another state, use that state's version. Many states honor a health care
power of attorney made in another state, but not all do in every respect,
so if you move or spend much of the year elsewhere, check the rules there.

Type your full legal name as it appears on your identification. Your
address and date of birth help doctors and hospitals be sure that the
document is yours.

@ 102 Choosing Your Agent
Your agent speaks for you with your doctors when you cannot. Choose someone
who knows you well, who will respect your wishes even if he or she would
choose differently, who can make hard decisions under pressure, and who can
be reached quickly.

- {{AGENT_RULES}}
- Your agent should be at least 18 years old.
- Talk to the person before you name him or her, and make sure he or she is willing to serve.
- Give a telephone number where the agent can be reached at any hour.

Name one agent. If you want others to be involved, name them as alternates
and ask your agent to consult them; giving two people equal say can cause
delays when a decision must be made quickly.

If your agent is your husband or wife and your marriage ends by divorce or
annulment, or you become legally separated, this document no longer lets
that person act as your agent.

@ 103 Naming an Alternate Agent
Your alternate agent makes decisions for you only if your agent is not
willing, able or reasonably available to do so, for example because your
agent cannot be reached in an emergency, is ill, or has died. The same
advice applies as for choosing your agent. It is wise to name an alternate.

@ 104 Life-Sustaining Treatment and Tube Feeding
Your agent may make nearly every health care decision you could make
yourself. This page asks about two of the most serious ones.

- Life-sustaining treatment is treatment that keeps you alive without curing your condition, such as a breathing machine, cardiopulmonary resuscitation (CPR) or kidney dialysis. If you leave the first box checked, your agent may agree to it, refuse it or ask that it be stopped, even if you may die as a result.
- Artificial nutrition and hydration means food and water given through a tube or a vein when you cannot eat or drink. Some states have special rules about it, so this document deals with it separately. If you leave the second box checked, your agent may agree to it, refuse it or ask that it be stopped.

If you uncheck a box, your agent may still agree to that treatment but may
never refuse it or ask that it be stopped, even at the end of life. Think
carefully before you uncheck one: your agent could then not follow a wish
you may have to be allowed to die naturally.

If you have signed a living will, your agent must follow it as well.

@ 105 Limits on Your Agent
You may keep your agent from making particular decisions, for example
about a treatment that is against your religious beliefs. Write each limit
plainly. Your agent must also respect any limit that the law itself sets;
in some states certain treatments or placements always need your own
consent or a court's order.

@ 106 Your Wishes and Values
Your agent must follow your wishes as far as he or she knows them. Where
your wishes are not known, your agent must decide what is best for you,
taking your values into account. Writing down what matters to you makes
that easier. You might describe:

- what makes your life worth living, and conditions you would find unacceptable;
- how you feel about hospitals, nursing homes, hospice care and dying at home;
- religious or personal beliefs that your doctors should respect;
- whom your agent should talk to before making a decision.

The most important step is to talk to your agent about these things.

@ 107 Your Medical Records
A federal law, the Health Insurance Portability and Accountability Act of
1996 (HIPAA), and state laws protect the privacy of your health
information. This document lets your agent see and receive that
information so that he or she can make informed decisions.

If you leave the box checked, your agent may talk with your doctors and see
your records at once, even while you can still decide for yourself. This is
useful because your agent may need information to learn that you can no
longer decide, and because it lets your agent help you during an illness.
The document then includes the statements that the privacy rules expect in
such a permission. If you uncheck it, your agent may see your records only
when the agent's authority to make decisions begins.

Some doctors and hospitals also ask you to sign their own release form.

@ 108 Nominating a Guardian
If you cannot make decisions and there is a dispute about your care, or
this document cannot be used, a court may appoint a guardian (in some
states called a conservator) to make personal decisions for you. You may
nominate your agent, or your alternate agent, for that role. The court
decides, but it usually gives weight to your choice. Naming your agent also
helps keep the same person in charge of your care.

@ 109 Keeping Your Power of Attorney Up to Date
Review this document every few years, and whenever your health, your
wishes or your relationship with your agent changes.

You may cancel (revoke) it at any time. The safest way is to tell your
agent and your doctors, to write and sign a statement that you revoke it,
to destroy the original and to ask everyone who has a copy to destroy
theirs. A new health care power of attorney replaces the old one.

This document does not let your agent handle your money or property, and
your agent's authority ends at your death. Decisions after death, such as
organ donation, may be made in a separate Organ Donation document.
