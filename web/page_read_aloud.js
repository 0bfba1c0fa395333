'use strict';
// Reading aloud: the question, then each answer with its number, in a Korean voice a little
// slower than usual. A new question, an answer, leaving the question or a second press stops it;
// with no Korean voice the button says so rather than read in another language.
(() => {
  const SPEAK_LABEL = '읽어 주기';
  const SPEAK_STOP_LABEL = '그만 읽기';
  const NO_VOICE_LABEL = '한국어 음성이 없어 읽을 수 없습니다';
  const SPEECH_RATE = 0.9;

  const speakButton = document.getElementById('speak-button');
  const synthesis = typeof window.speechSynthesis === 'object' ? window.speechSynthesis : null;
  // The question on screen as { question, answers, key }, or null.
  let spoken = null;
  let speaking = false;

  const textOf = (value) => (value === undefined || value === null ? '' : String(value));

  const koreanVoice = () => {
    if (!synthesis || typeof window.SpeechSynthesisUtterance !== 'function') {
      return null;
    }
    const korean = (synthesis.getVoices() || []).filter((voice) => /^ko([-_]|$)/i.test(String(voice.lang)));
    return korean.find((voice) => /^ko[-_]KR$/i.test(String(voice.lang))) || korean[0] || null;
  };
  if (synthesis) {
    // Chromium lists its voices only once asked, and may find one later: the button then offers
    // to read again.
    synthesis.getVoices();
    if (typeof synthesis.addEventListener === 'function') {
      synthesis.addEventListener('voiceschanged', () => {
        if (speakButton.textContent === NO_VOICE_LABEL && koreanVoice()) {
          speakButton.textContent = SPEAK_LABEL;
        }
      });
    }
  }

  const stopSpeaking = () => {
    if (speaking && synthesis) {
      synthesis.cancel();
    }
    speaking = false;
    if (speakButton.textContent === SPEAK_STOP_LABEL) {
      speakButton.textContent = SPEAK_LABEL;
    }
  };

  const speakQuestion = () => {
    if (!spoken) {
      return;
    }
    if (speaking) {
      stopSpeaking();
      return;
    }
    const voice = koreanVoice();
    if (!voice) {
      speakButton.textContent = NO_VOICE_LABEL;
      return;
    }
    const texts = [spoken.question, ...spoken.answers.map((answer, index) => `${index + 1}번, ${answer}`)];
    synthesis.cancel();
    speaking = true;
    speakButton.textContent = SPEAK_STOP_LABEL;
    texts.forEach((text, index) => {
      const utterance = new window.SpeechSynthesisUtterance(text);
      utterance.lang = 'ko-KR';
      utterance.voice = voice;
      utterance.rate = SPEECH_RATE;
      if (index === texts.length - 1) {
        utterance.onend = utterance.onerror = () => {
          if (speaking) {
            speaking = false;
            speakButton.textContent = SPEAK_LABEL;
          }
        };
      }
      synthesis.speak(utterance);
    });
  };

  // The question on screen, if the game shows one now: its first block and the answers after it.
  const questionOf = (state) => {
    const list = Array.isArray(state.contentBlocks) ? state.contentBlocks : [];
    if (!state.hudVisible || state.modalVisible || textOf(state.toastText) !== '' ||
        list.length < 2) {
      return null;
    }
    const texts = list.map((block) => textOf(block && block.text));
    return { question: texts[0], answers: texts.slice(1), key: JSON.stringify(texts) };
  };

  // Follows the payload: a question that is not the one being read stops the reading.
  const follow = (state) => {
    const shown = questionOf(state);
    if ((shown && shown.key) !== (spoken && spoken.key)) {
      stopSpeaking();
      speakButton.textContent = SPEAK_LABEL;
      spoken = shown;
    }
    const hadFocus = document.activeElement === speakButton;
    speakButton.hidden = !spoken;
    if (!spoken && hadFocus) {
      SeulgiCanvas.focus();
    }
  };

  speakButton.addEventListener('click', speakQuestion);
  // R reads too (the game has no use for it), wherever the focus is but in a dialog.
  document.addEventListener('keydown', (event) => {
    if (event.code === 'KeyR' && !event.repeat && !event.ctrlKey && !event.altKey &&
        !event.metaKey && spoken && !SeulgiRecordsDialog.isOpen()) {
      event.preventDefault();
      speakQuestion();
    }
  });

  window.SeulgiReadAloud = { follow };
})();
