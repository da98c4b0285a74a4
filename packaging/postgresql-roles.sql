-- The rights of Zeiterfassung's two roles in its PostgreSQL database. Run it with psql as the
-- role that owns the database (the one that ran "zeiterfassung-admin init"), after init and
-- after every "zeiterfassung-admin upgrade":
--
--   psql -h dbserver -U zeitadmin -d zeiterfassung -v uhr=zeituhr -v buero=zeitbuero \
--        -f /opt/zeiterfassung/postgresql-roles.sql
--
-- uhr    the clock's role: its password stands in every workstation's Zeiterfassung.ini.
-- buero  the office's role, for zeiterfassung-admin's office commands and the office window.
-- meine  (optional) the group role of the employees whose own roles the operating system
--        signs in (peer, SSPI, GSSAPI): "Meine Zeiten" then asks them no PIN.
-- The owner alone creates and upgrades the tables, changes the schema version and the time
-- zone and may change or delete rows of the audit table Aenderungen; the two roles add to it
-- only through the triggers on the tables they change. Only a role that may run the function
-- Aenderungsnotiz gives the reason, user and program of a change; a role that may not is held
-- by a trigger to the clock's bookings.
\set ON_ERROR_STOP on
BEGIN;

REVOKE ALL ON DATABASE :"DBNAME" FROM PUBLIC;
GRANT CONNECT ON DATABASE :"DBNAME" TO :"uhr", :"buero";

-- The clock finds the employee, adds arrivals and books departures; nothing else. A trigger
-- lets it add only an arrival and book only the departure of a record never closed; the
-- columns it may change are the departure's.
GRANT SELECT ON Mitarbeiter TO :"uhr";
REVOKE UPDATE ON Zeiten FROM :"uhr";
GRANT SELECT, INSERT, UPDATE (Anwesend, Zeitgeht, Korrekturgeht, Bemerkung2) ON Zeiten TO :"uhr";

-- The office reads everything, adds and changes employees (never deletes one), and adds,
-- changes and deletes records.
GRANT SELECT, INSERT, UPDATE ON Mitarbeiter TO :"buero";
GRANT SELECT, INSERT, UPDATE, DELETE ON Zeiten TO :"buero";
GRANT SELECT ON Aenderungen TO :"buero";
GRANT EXECUTE ON FUNCTION Aenderungsnotiz(text, text, text) TO :"buero";

-- The office keeps the working-time account: the company's state and name (a trigger lets it
-- change no other setting), the company's holidays (of one year and of every year), the
-- local holidays of its place and the expiry of vacation, the employees' hours, vacation,
-- opening balances and absences, the rules of breaks, the months whose payroll it exported
-- and the settings of the payroll files (the DATEV numbers and the wage types).
GRANT SELECT, INSERT, UPDATE ON Einstellungen TO :"buero";
GRANT SELECT, INSERT, UPDATE, DELETE ON Sollstunden, Urlaubsanspruch, Anfangssaldo,
    Abwesenheiten, Betriebsfeiertage, Monatsabschluesse, Pausenregeln,
    PausenregelnMitarbeiter, JaehrlicheBetriebsfeiertage, Urlaubsverfall, Ortsfeiertage,
    Lohnexport TO :"buero";

-- "Meine Zeiten": an employee signs in on the clock's role with a PIN, or with a role of
-- their own that the operating system signs in, member of the group role meine; either way
-- they read only their own rows, through the views of the schema meine, and ask requests,
-- change their PIN and sign in only through its functions, which take the employee from the
-- sign-in. Neither role reads a table of the account (absences are health data) or another
-- employee's records. The office reads and decides the requests and sets PINs.
GRANT USAGE ON SCHEMA meine TO :"uhr";
GRANT SELECT ON ALL TABLES IN SCHEMA meine TO :"uhr";
GRANT EXECUTE ON FUNCTION meine.ich(), meine.betriebssystem(), meine.anmelden(text, text),
    meine.pin_aendern(text, text),
    meine.antrag(text, integer, double precision, double precision, text, text) TO :"uhr";
GRANT SELECT, UPDATE ON Antraege TO :"buero";
GRANT USAGE ON SCHEMA meine TO :"buero";
GRANT EXECUTE ON FUNCTION meine.pin_setzen(integer, text) TO :"buero";
\if :{?meine}
GRANT CONNECT ON DATABASE :"DBNAME" TO :"meine";
GRANT USAGE ON SCHEMA meine TO :"meine";
GRANT SELECT ON ALL TABLES IN SCHEMA meine TO :"meine";
GRANT EXECUTE ON FUNCTION meine.ich(), meine.betriebssystem(), meine.anmelden(text, text),
    meine.pin_aendern(text, text),
    meine.antrag(text, integer, double precision, double precision, text, text) TO :"meine";
INSERT INTO Einstellungen (Schluessel, Wert) VALUES ('Selbstauskunftsgruppe', :'meine')
    ON CONFLICT (Schluessel) DO UPDATE SET Wert = EXCLUDED.Wert;
\endif

-- Tables made by hand with serial IDs draw new IDs from a sequence.
SELECT pg_get_serial_sequence('zeiten', 'id') AS zeiten_ids,
       pg_get_serial_sequence('mitarbeiter', 'id') AS mitarbeiter_ids \gset
GRANT USAGE ON SEQUENCE :zeiten_ids TO :"uhr", :"buero";
GRANT USAGE ON SEQUENCE :mitarbeiter_ids TO :"buero";

COMMIT;
