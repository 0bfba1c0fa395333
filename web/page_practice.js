'use strict';
// The daily practice on the page's menu: its start button, the button that continues today's
// session where it stopped (shown while the game says there is one), the line saying when the
// practice cannot start, and the practice length beside the text size. Local storage keeps the length for the next visit; the game hears it as
// an action word while its menu shows, as it hears the text size.
(() => {
  // What the page knows of the game: the lengths it offers, in the order the button steps
  // through, and the buttons' words, the game's own from content.js.
  const facts = {
    lengths: [6, 12, 20],
    standardLength: 12,
    start: SeulgiContent.catalogue.practice_title,
    resume: SeulgiContent.catalogue.practice_resume,
    label: (length) => SeulgiContent.catalogue.practice_length.replace('{count}', String(length)),
  };
  const STORAGE_KEY = 'seulgigotgan.practiceLength';
  const element = (id) => document.getElementById(id);
  const startButton = element('practice-button');
  const resumeButton = element('practice-resume-button');
  const lengthButton = element('practice-length-button');
  const notice = element('practice-notice');

  const known = (value) => facts.lengths.includes(value);
  const stored = () => {
    try {
      const value = Number(localStorage.getItem(STORAGE_KEY));
      return known(value) ? value : undefined;
    } catch {
      return undefined;
    }
  };
  const keep = (length) => {
    try {
      localStorage.setItem(STORAGE_KEY, String(length));
    } catch {
      // Storage refused (a private window): the choice lasts this visit.
    }
  };

  // The length the player chose on this page, or undefined while the game's own stands.
  let wanted = stored();
  let shownLength = wanted ?? facts.standardLength;
  let lengthWord;
  const words = [];

  const label = () => {
    lengthButton.textContent = facts.label(shownLength);
  };
  lengthButton.addEventListener('click', () => {
    const next = facts.lengths[(facts.lengths.indexOf(shownLength) + 1) % facts.lengths.length];
    wanted = next;
    shownLength = next;
    keep(next);
    lengthWord = `practice_length_${next}`;
    label();
  });
  startButton.textContent = facts.start;
  resumeButton.textContent = facts.resume;
  startButton.addEventListener('click', () => {
    words.push('practice');
  });
  resumeButton.addEventListener('click', () => {
    words.push('practice_resume');
  });
  label();

  window.SeulgiPractice = {
    follow: (state) => {
      resumeButton.hidden = state.practiceResume !== true;
      // On the menu the game's message can only say that the practice cannot start.
      const said = state.menuVisible && typeof state.toastText === 'string' ? state.toastText : '';
      notice.textContent = said;
      notice.hidden = said === '';
      if (known(state.practiceLength)) {
        if (wanted === undefined) {
          shownLength = state.practiceLength;
          label();
        } else if (state.menuVisible && state.practiceLength !== wanted &&
            lengthWord === undefined) {
          // The game takes the word on its menu only: one sent before it got there goes again.
          lengthWord = `practice_length_${wanted}`;
        }
      }
    },
    // The word for the game, once, or undefined: the length before a start, so that a session
    // started right after a change has the new length.
    consumeAction: () => {
      const word = lengthWord ?? words.shift();
      lengthWord = undefined;
      return word;
    },
  };
})();
