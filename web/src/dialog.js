// A question put to the player in a modal dialog: the answer is a promise, true for the first choice. The dialog
// keeps the focus while it is open; Escape answers no.
export function ask(dialog, question, yes, no = 'Cancel') {
  return new Promise((resolve) => {
    dialog.querySelector('.dialog-question').textContent = question;
    const [yesButton, noButton] = dialog.querySelectorAll('button');
    yesButton.textContent = yes;
    noButton.textContent = no;
    const answer = (value) => () => dialog.close(value);
    yesButton.onclick = answer('yes');
    noButton.onclick = answer('no');
    dialog.addEventListener('close', () => resolve(dialog.returnValue === 'yes'), { once: true });
    dialog.returnValue = 'no';
    dialog.showModal();
    noButton.focus();
  });
}

// Withdraws the question open in the dialog, if any, as if it was answered no.
export function dismiss(dialog) {
  if (dialog.open) dialog.close('no');
}
