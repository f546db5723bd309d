import type { StepCopy } from "../copy-types";

export const COPY_REWARDS: StepCopy = {
  en: {
    "rewards.new": { title: "Create a reward", body: "Press New reward to open the form." },
    "rewards.create": { title: "Create a reward", body: "Press + at the top and pick Reward." },
    "rewards.form.category": { title: "Free or paid", body: "Recovery is free and always available. A Bonus costs coins you earn." },
    "rewards.form.save": { title: "Name it and save", body: "Type what the reward is, then press Create." },
    "rewards.row": { title: "Coins, not XP", body: "Coins come from tasks and quests and get spent here. XP never goes down." },
  },
  ru: {
    "rewards.new": { title: "Создай награду", body: "Нажми «Новая награда», чтобы открыть форму." },
    "rewards.create": { title: "Создай награду", body: "Нажми + вверху и выбери «Награда»." },
    "rewards.form.category": { title: "Бесплатно или за монеты", body: "Восстановление бесплатно и доступно всегда. Бонус стоит монет, которые ты зарабатываешь." },
    "rewards.form.save": { title: "Назови и сохрани", body: "Напиши, что это за награда, и нажми «Создать»." },
    "rewards.row": { title: "Монеты, а не XP", body: "Монеты приходят за задачи и квесты и тратятся здесь. XP никогда не уменьшается." },
  },
  uk: {
    "rewards.new": { title: "Створи нагороду", body: "Натисни «Нова нагорода», щоб відкрити форму." },
    "rewards.create": { title: "Створи нагороду", body: "Натисни + угорі й вибери «Нагорода»." },
    "rewards.form.category": { title: "Безкоштовно чи за монети", body: "Відновлення безкоштовне й доступне завжди. Бонус коштує монет, які ти заробляєш." },
    "rewards.form.save": { title: "Назви й збережи", body: "Напиши, що це за нагорода, і натисни «Створити»." },
    "rewards.row": { title: "Монети, а не XP", body: "Монети приходять за задачі й квести і витрачаються тут. XP ніколи не зменшується." },
  },
  ro: {
    "rewards.new": { title: "Creează o recompensă", body: "Apasă Recompensă nouă ca să deschizi formularul." },
    "rewards.create": { title: "Creează o recompensă", body: "Apasă + sus și alege Recompensă." },
    "rewards.form.category": { title: "Gratis sau pe monede", body: "Recuperarea e gratuită și mereu disponibilă. Un Bonus costă monedele pe care le câștigi." },
    "rewards.form.save": { title: "Numește-o și salvează", body: "Scrie ce e recompensa, apoi apasă Creează." },
    "rewards.row": { title: "Monede, nu XP", body: "Monedele vin din sarcini și misiuni și se cheltuie aici. XP-ul nu scade niciodată." },
  },
  de: {
    "rewards.new": { title: "Eine Belohnung anlegen", body: "Drücke Neue Belohnung, um das Formular zu öffnen." },
    "rewards.create": { title: "Eine Belohnung anlegen", body: "Drücke oben auf + und wähle Belohnung." },
    "rewards.form.category": { title: "Gratis oder bezahlt", body: "Erholung ist gratis und immer verfügbar. Ein Bonus kostet Münzen, die du verdienst." },
    "rewards.form.save": { title: "Benennen und speichern", body: "Schreib, was die Belohnung ist, und drücke Erstellen." },
    "rewards.row": { title: "Münzen, nicht XP", body: "Münzen kommen aus Aufgaben und Quests und werden hier ausgegeben. XP sinken nie." },
  },
  fr: {
    "rewards.new": { title: "Crée une récompense", body: "Appuie sur Nouvelle récompense pour ouvrir le formulaire." },
    "rewards.create": { title: "Crée une récompense", body: "Appuie sur + en haut et choisis Récompense." },
    "rewards.form.category": { title: "Gratuite ou payante", body: "La récupération est gratuite et toujours disponible. Un bonus coûte des pièces que tu gagnes." },
    "rewards.form.save": { title: "Nomme-la et enregistre", body: "Écris ce qu'est la récompense, puis appuie sur Créer." },
    "rewards.row": { title: "Des pièces, pas des XP", body: "Les pièces viennent des tâches et des quêtes et se dépensent ici. Les XP ne baissent jamais." },
  },
  es: {
    "rewards.new": { title: "Crea una recompensa", body: "Pulsa Nueva recompensa para abrir el formulario." },
    "rewards.create": { title: "Crea una recompensa", body: "Pulsa + arriba y elige Recompensa." },
    "rewards.form.category": { title: "Gratis o de pago", body: "La recuperación es gratis y siempre está disponible. Un bonus cuesta monedas que ganas." },
    "rewards.form.save": { title: "Nómbrala y guarda", body: "Escribe qué es la recompensa y pulsa Crear." },
    "rewards.row": { title: "Monedas, no XP", body: "Las monedas salen de tareas y misiones y se gastan aquí. La XP nunca baja." },
  },
};
