#pragma once

#include <iosfwd>
#include <string>

#include "platform/rtl/StringList.h"
#include "platform/rtl/Variant.h"
#include "fiscal/xml/pcnTipoCampo.h"

// Text-search reader of fiscal documents and web-service replies (not a parser). rExtrai cuts a group out of
// the text of the level above into one of eleven level slots (slot 0 is always Arquivo) and makes it the
// current Grupo; rCampo and rAtributo read typed fields and attributes of Grupo by tag name.
// Missing groups and fields read as '' or 0. Only these raise: the types that cannot be read (tcBoolStr,
// tcStrOrig, tcNumStr: EROZuException "Tag <TAG> com conteúdo inválido. <text>"), dates and times that cannot
// be converted (EConvertError), and file errors of CarregarArquivo (EInOutError).
// Every cut stays within the text, however broken the input.
class TLeitor {
public:
    TLeitor();

    std::string Arquivo;
    std::string Grupo;
    TStringList Nivel;  // 11 slots, 0 to 10
    TStringList Group;  // stack of saved Grupo texts
    bool FloatIsIntString = false;  // decimals written as digits without mark (12345 with tcDe2 reads 123.45)
    // The UTC offset the document's date-times are kept at ("-02:00"): the first one read through the layout
    // rules (leitura::DataHora); empty until then. A document reader empties it before reading.
    std::string FusoHorario;

    // Loads the file as text lines, each followed by CR LF (a byte-order mark decides the encoding; a file
    // without one keeps its bytes). Returns true.
    bool CarregarArquivo(const std::string& CaminhoArquivo);
    bool CarregarArquivo(std::istream& Stream);

    // Cuts the item-th group TagInicio .. TagFim (TagFim empty: TagInicio) from the text of level nivel - 1 into
    // level nivel (1 to 10) and Grupo; '' (Grupo emptied, the slot unchanged) when not found. Tags match with case.
    std::string rExtrai(int nivel, const std::string& TagInicio, const std::string& TagFim = "", int item = 1);
    // The same for a group of a layout, by its tag.
    std::string rExtrai(int nivel, const TGrupoLayout& Grupo, int item = 1);
    // The typed value of field TAG of Grupo (names without case); with TAGparada, a field found only after the
    // start tag of TAGparada reads as absent.
    TVariant rCampo(TpcnTipoCampo Tipo, const std::string& TAG, const std::string& TAGparada = "");
    // The same for a field of a layout: its tag, read as its type.
    TVariant rCampo(const TCampoLayout& Campo, const std::string& TAGparada = "");
    // The "CNPJ" text of Grupo, or the "CPF" text when that is blank.
    std::string rCampoCNPJCPF(const std::string& TAGparada = "");
    // The decoded value of attribute Atributo in Grupo, looked for from the first occurrence of Tag; '' when absent.
    TVariant rAtributo(const std::string& Atributo, const std::string& Tag = "");
    // 1-based position of the last SubStr in S; 0 when none.
    static int PosLast(const std::string& SubStr, const std::string& S);

    void GroupStore();
    void GroupRestore(bool ARemoveLast = true);

private:
    std::string TextoDoCampo(const std::string& T, const std::string& TAGparada) const;
};
