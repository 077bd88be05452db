# Help topics for the document of anatomical gift (ORGA.lcs), made for each
# state that has its own version from its row of data/health-care/states.tsv.
# General guidance; the rules on anatomical gifts differ in their details from
# state to state.

@ 100 Signing Instructions
This document records your decision about donating your organs and tissues
after your death.
{{#if CHECKED}}
Its signing rules follow the law of {{STATE}} as it stood when this document
was prepared. Laws and official forms change, so before you sign, check
{{STATE}}'s current rules and any official state form.
{{#else}}
Its signing rules follow a general form that is stricter than most states
require: it asks for two adult witnesses. They have not been checked against
the law of {{STATE}}. Before you sign, you must check {{STATE}}'s current
rules and any official state form, for example with the state's donor
registry, the office that issues driver's licenses, a hospital or a lawyer.
{{/if}}

- Read the document before you sign. Make sure that it says what you want. Do not make changes by hand; change your answers and print it again.
- Sign in front of two adult witnesses, with both of them watching. Each witness then signs and prints his or her name and address.
- Choose witnesses who are at least 18 years old and who know you or can check your identity. It is best if at least one of them is not a member of your family and would not gain anything from your death.
- Sign in ink, with your usual signature, and fill in the date and the city and state where you sign.

After signing:

- Tell your family and your closest friends about your decision. At your death, they will be asked about donation, and knowing your wishes spares them a hard decision.
- Keep the signed original with your important papers, and give copies to your family, to your doctor and to your health care agent if you have one.
- If you decided to donate, register your decision with {{STATE}}'s donor registry as well. You can usually do this when you get or renew your driver's license or state identification card, or directly with the registry. Hospitals check the registry after a death, so registering makes your decision easy to find. If you decided not to donate, make sure that your license and the registry do not show you as a donor.
- If you have a living will or an advance health care directive, make sure that it agrees with this document.

@ 101 About Organ Donation
Any adult may decide to donate his or her organs and tissues at death, or
decide not to. One donor can help many people: organs such as the kidneys,
liver, heart and lungs can save lives, and tissues such as corneas, skin,
bone and heart valves can restore sight and heal injuries.

This document is prepared for a person who lives in {{STATE}}. If you live
in another state, use that state's version. Your decision is usually
honored wherever you die, but registering in the state where you live
makes it easiest to find.

Type your full legal name as it appears on your identification. Your
address and date of birth help the hospital and the donation organization
be sure that the document is yours.

Donation does not change the medical care you receive while you are alive;
doctors caring for you work to save your life. Most religions accept
donation; if you are unsure, ask your religious adviser. An open-casket
funeral is usually still possible. Donation costs your family nothing.

@ 102 Your Decision
You have three choices:

- Any needed organs, tissues and parts: whatever can help someone may be used.
- Only those you list: for example kidneys, liver, heart, lungs, corneas, skin or bone. The document also says that no other part may be given.
- No donation: you do not want to donate, and you do not want anyone else, such as your family, to agree to a donation for you after your death.

Donating organs may require keeping your body on a breathing machine for a
short time so that the organs stay usable. If you also have a living will
that refuses life support, talk to your doctor and consider saying in it
whether you allow this.

If you want to donate your whole body to a medical school for teaching,
contact the school directly. Schools usually have their own forms and
conditions.

@ 103 Purposes of Your Gift
You may say how your gift may be used:

- Transplantation: placing an organ or tissue in the body of a patient who needs it.
- Therapy: treating patients in other ways, for example with skin grafts for burns or bone for surgery.
- Research: medical research into the causes and treatment of diseases.
- Education: teaching medical, nursing and other students.

If you check all four, or none, your gift may be used for any of them.
Some organs and tissues that cannot be transplanted can still help research
or education, so limiting the purposes may mean that less of your gift can
be used.

@ 104 Changing Your Decision
You may change or cancel this document at any time. Sign a new one, or
write and sign a statement that you revoke it, and destroy the original and
any copies. Tell your family, and update your driver's license and the
donor registry so that they show your current decision.
