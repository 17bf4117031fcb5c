#pragma once

#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"
#include "platform/rtl/Variant.h"

// Small rules of the fiscal layouts shared by every document: Brazilian state codes, checks of a few other
// codes, short text helpers and the UTC offsets written after the documents' local date-times.
// Nothing here raises except the TTimeZoneConf::SetTimeZoneStr check; bad input gives false, 0, -1 or ''.

// --- State codes (IBGE) ---

// The two letters of one of the 27 states, or "EX" (abroad); letters are compared exactly (upper case only).
bool UFValida(const std::string& UF);
// One of the 27 state codes, or 90 (national bodies). 91 is not accepted.
bool CodigoUFValido(int Codigo);
// "SP" for 35, "DF" for 90; '' for 91 and for any code that is no state.
std::string CodigoUFParaSigla(int Codigo);
// 35 for "SP"; 0 for "EX", for lower-case letters and for anything that is no state.
int SiglaParaCodigoUF(const std::string& UF);

// --- Other codes ---

// The central bank's code of Brazil, the country of an address in Brazil.
inline constexpr int CodigoPaisBrasil = 1058;
// An address abroad: a country other than Brazil; an address whose country was never filled (0) is in Brazil.
inline bool PaisExterior(int cPais) { return cPais != 0 && cPais != CodigoPaisBrasil; }

// 1 when the code (as four digits) is one of the central bank's country codes accepted as they are;
// otherwise 0 when its fourth digit is the check digit of the first three, -1 when it is not (or the code
// does not fit in four digits).
int VerificarCodigoPais(int cPais);
// A 7-digit IBGE municipality code with a known state and a correct check digit, or 9999999 (abroad);
// a few official codes whose check digit is irregular are accepted exactly as issued.
bool MunicipioValido(int cMun);
// An item of the municipal service list written without its dot (1.01 as 101, 14.01 as 1401).
bool ItemListaServicoValido(int Item);
// Referenced paper invoices: model 1, and from layout version 4 on also model 2.
bool ModeloNFReferenciadaValido(int Modelo, double Versao);
// The ninth digit of the registration's digits is the check digit of the first eight.
bool InscricaoSuframaValida(const std::string& ISUF);

// --- Text ---

// "yyyy-mm-ddThh:nn:ss": no fraction, no offset.
std::string DataHoraISO(TDateTime DataHora);
// The decimal text of Valor with zeros in front, cut to its rightmost Tamanho characters.
std::string InteiroFixoDigitos(int Valor, int Tamanho);
TVariant EscolherVariant(bool Condicao, const TVariant& SeVerdadeiro, const TVariant& SeFalso);
// 1-based byte position of the first SubTexto in Texto at or after byte Inicio; 0 when none (or SubTexto empty).
int PosicaoDesde(const std::string& SubTexto, const std::string& Texto, int Inicio);
// True for a non-empty text made only of the digits 0 to 9.
bool SomenteNumeros(const std::string& Texto);
// SomenteDigitos (the characters 0 to 9 of a text) is the runtime's, from platform/rtl/TextUtil.h.

// --- Time zones ---

enum TTimeZoneModoDeteccao { tzSistema, tzPCN, tzManual };

// The time-zone setting of a component: the computer's offset, the state's offset by the Brazilian rules,
// or an offset typed by the user ("-03:00"). Outside tzManual TimeZoneStr is always ''.
class TTimeZoneConf {
public:
    TTimeZoneModoDeteccao GetModoDeteccao() const { return FModoDeteccao; }
    const std::string& GetTimeZoneStr() const { return FTimeZoneStr; }

    // Leaving tzManual clears TimeZoneStr; entering it with an empty TimeZoneStr takes the computer's offset.
    void SetModoDeteccao(TTimeZoneModoDeteccao Valor);
    // Outside tzManual the text is discarded. In tzManual a blank text takes the computer's offset; any other
    // text must be sign, two-digit hours (-11 to +14), ":" and two-digit minutes (0 to 59), else
    // VIVOvOVaRuruvizir with the Portuguese message of the first rule broken.
    void SetTimeZoneStr(const std::string& Valor);

    // Copies both values as they are, without the setters' checks.
    void Assign(const TTimeZoneConf& Origem);

private:
    TTimeZoneModoDeteccao FModoDeteccao = tzSistema;
    std::string FTimeZoneStr;
};

// The offset of the computer's clock now in force, daylight saving included: "-03:00", "+00:00", "+05:30".
std::string FusoHorarioComputador();
// The offset to write after a document's local date-time, by the mode of the setting the caller passes (the
// writer options carry the component's).
std::string FusoHorarioUF(const std::string& UF, TDateTime DataHora, const TTimeZoneConf& Fuso);
// The local date-time as "yyyy-mm-ddThh:nn:ss" followed at once by FusoHorarioUF's offset for that state and
// moment: 2024-03-10T10:00:00-03:00.
std::string DataHoraComFusoUF(TDateTime DataHora, const std::string& UF, const TTimeZoneConf& Fuso);
// Whether Brazilian daylight saving is in force for the state at that moment (none from 2019 on).
bool HorarioVeraoUF(const std::string& UF, TDateTime Data);
