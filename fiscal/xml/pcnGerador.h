#pragma once

#include <cstdint>
#include <string>

#include "fiscal/xml/pcnAuxiliar.h"
#include "fiscal/xml/pcnTipoCampo.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Variant.h"

// Which of the writer's two outputs SalvarArquivo writes.
enum TpcnFormatoGravacao { fgXML, fgTXT };

// Options of the typed XML writer.
class TGeradorOpcoes {
public:
    bool SomenteValidar = false;            // check and record alerts, write nothing
    bool RetirarEspacos = true;             // collapse runs of blanks in written texts
    bool RetirarAcentos = true;             // fold accented letters to ASCII in written texts
    bool IdentarXML = false;                // one element per line, indented
    int TamanhoIdentacao = 3;               // blanks per indentation level
    bool SuprimirDecimais = false;          // integral decimal values without decimals
    bool TagVaziaNoFormatoResumido = true;  // empty element as <tag/> instead of <tag></tag>
    std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
    char DecimalChar = '.';
    std::string QuebraLinha;    // replaces line breaks inside field texts
    TTimeZoneConf FusoHorario;  // the offsets written after the documents' local date-times

    int NivelIdentacao = 0;  // moved by wGrupo; balanced groups bring it back
};

// The filter every written text passes through: with RetirarAcentos, accented letters folded to ASCII and
// every other character outside printable ASCII (except CR and LF) made a blank; characters outside the 8-bit
// code page replaced by "?"; the control characters XML 1.0 forbids made blanks; the five XML markup
// characters escaped; with RetirarEspacos, runs of blanks collapsed; with SubstituirQuebras, line breaks
// (CR LF, CR, LF) replaced by QuebraLinha; the result trimmed.
std::string PrepararTextoXML(bool RetirarEspacos, const std::string& Texto, bool RetirarAcentos = true,
                             bool SubstituirQuebras = true, const std::string& QuebraLinha = ";");
// Accented letters folded to their plain letters and every other character outside printable ASCII (except CR
// and LF) made a blank, by the writer's table of the 8-bit code page; the result is ASCII.
std::string RemoverAcentos(const std::string& Texto);
// Each line break of the text (CR LF, CR or LF) replaced by Quebra.
std::string SubstituirQuebrasDeLinha(const std::string& Texto, const std::string& Quebra);

// The typed XML writer of every fiscal document and message. It builds the XML as one text in memory, in the
// order of the calls, and never fails on bad data: each violated type, size or occurrence rule becomes one
// line in ListaDeAlertas while the element is written all the same. Alongside the XML it can fill the
// line-oriented TXT layout held in LayoutArquivoTXT (nothing happens there while that list is empty). A value
// goes into the TXT as formatted for the XML but before the XML text filter (accents kept, nothing escaped),
// except that a line break becomes ";" so that the value stays in its record; a value that lands in a record
// while holding "|", the TXT's field separator, is recorded as MsgSeparadorTXT.
// A value that is no integer (integer types) or no number (decimal types) is written as zero and recorded as
// "Conteúdo inválido".
// Only a value that cannot be taken as a date-time or Boolean in a field of that type raises (EConvertError).
class TGerador {
public:
    // The messages of the field rules, also for the checks a document writer adds of its own.
    static constexpr const char* MsgVazio = "Nenhum valor informado";
    static constexpr const char* MsgInvalido = "Conteúdo inválido";
    static constexpr const char* MsgMenor = "Tamanho menor que o mínimo permitido";
    static constexpr const char* MsgMaior = "Tamanho maior que o máximo permitido";
    static constexpr const char* MsgSeparadorTXT = "Conteúdo com o caractere \"|\", separador de campos do TXT";

    std::string ArquivoFormatoXML;
    std::string ArquivoFormatoTXT;  // records separated by CR until gtAjustarRegistros joins them with CR LF
    TStringList LayoutArquivoTXT;   // template lines: "<ID>" selector, record name, "|FIELD¨" placeholders
    TStringList ListaDeAlertas;     // one formatted alert per line, in order of occurrence
    std::string TagNivel;           // path of the open groups, for %TAGNIVEL%
    std::string IDNivel;            // upper-cased TXT selector of the last group opened
    TGeradorOpcoes Opcoes;
    std::string Prefixo;              // namespace prefix put in front of every element name
    std::string IgnorarTagNivel;      // "|entry|entry|": groups beginning so stay out of TagNivel
    std::string IgnorarTagIdentacao;  // same form: groups beginning so go one indentation level less deep

    // One typed field as one element. ocorrencias: 1 required, 0 optional, negative not written at all.
    // ID and Descricao serve only the alert texts. ParseTextoXML false writes the text unfiltered.
    void wCampo(TpcnTipoCampo Tipo, const std::string& ID, const std::string& TAG, int16_t min, int16_t max,
                int16_t ocorrencias, const TVariant& valor, const std::string& Descricao = "",
                bool ParseTextoXML = true, const std::string& Atributo = "");
    // The same from a layout row.
    void wCampo(const TCampoLayout& campo, const TVariant& valor, bool ParseTextoXML = true);
    // An access key from a layout row, with its sizes and occurrence but without the digits-only test of tcEsp: a
    // key may hold an alphanumeric CNPJ's capital letters, and it is judged by the key check alone, the caller's.
    void wCampoChave(const TCampoLayout& campo, const std::string& Chave);

    // Opens a group ("infCte versao=\"3.00\"") or, with a leading "/", closes it. ID feeds the TXT layout.
    void wGrupo(const std::string& TAG, const std::string& ID = "", bool Identar = true);

    // A "CPF" element for 1 to 11 digits, else a "CNPJ" element, with their check-digit alerts.
    void wCampoCNPJCPF(const std::string& ID1, const std::string& ID2, const std::string& CNPJCPF,
                       bool obrigatorio = true, bool PreencheZeros = true);
    // A party's CNPJ (or CPF); outside Brazil (cPais other than 1058) an empty required element.
    void wCampoCNPJ(const std::string& ID, const std::string& CNPJ, int cPais, bool obrigatorio);
    void wCampoCPF(const std::string& ID, const std::string& CPF, int cPais, bool obrigatorio);

    // Appends Texto unchanged: no filter, no indentation, no alert.
    void wTexto(const std::string& Texto) { ArquivoFormatoXML += Texto; }
    // Records one alert formatted by Opcoes.FormatoAlerta (nothing when Alerta is blank).
    void wAlerta(const std::string& ID, const std::string& TAG, const std::string& Descricao,
                 const std::string& Alerta);

    // Writes the XML or the TXT text followed by CR LF in the 8-bit code page, through a temporary file in the
    // same folder renamed over the target. Raises VIVOvOVaRuruvizir when the file cannot be written.
    bool SalvarArquivo(const std::string& CaminhoArquivo, TpcnFormatoGravacao FormatoGravacao = fgXML);

    // TXT layout: a group emits its template lines, a field fills its placeholder, the end tidies the records.
    // gtCampo tells whether the value filled a placeholder.
    void gtNivel(const std::string& ID);
    bool gtCampo(const std::string& Tag, const std::string& ConteudoProcessado);
    void gtAjustarRegistros(const std::string& ID);

private:
    // Appends one element or tag; with IdentarXML indented by the current level and ended by CR LF.
    void EscreverLinha(const std::string& Elemento);
};
