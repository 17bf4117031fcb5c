#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "fiscal/xml/FusosLidos.h"
#include "fiscal/xml/IndiceTags.h"
#include "fiscal/xml/pcnTipoCampo.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Variant.h"

// Text-search reader of fiscal documents and web-service replies (not a parser). rExtrai cuts a group out of
// the text of the level above into one of eleven level slots (slot 0 stands for Arquivo and is left empty) and makes it
// the current Grupo; rCampo and rAtributo read typed fields and attributes of Grupo by tag name. Missing groups and
// fields read as '' or 0. Only these raise: the types that cannot be read (tcBoolStr, tcStrOrig, tcNumStr:
// EROZuException "Tag <TAG> com conteúdo inválido. <text>"), dates and times that cannot be converted (EConvertError),
// and file errors of CarregarArquivo (EInOutError). Every cut stays within the text, however broken the input.
// Comments, processing instructions and a document type declaration are never searched (XmlComentarios.h): what a
// signature covers is what is read.
//
// Cost: the reader keeps what it derived from the texts it was given (Arquivo cleaned of comments, Grupo folded
// to upper case) until they change, so a cut or a field read costs the search in its own text, not a copy of
// the document; and it remembers where the walk of a repeated group stands, so items 1, 2, ... n of one group
// are cut in one pass over the text above them. Not for concurrent use.
class TLeitor {
public:
    TLeitor();

    std::string Arquivo;
    std::string Grupo;
    TStringList Nivel;              // 11 slots, 0 to 10
    TStringList Group;              // stack of saved Grupo texts
    bool FloatIsIntString = false;  // decimals written as digits without mark (12345 with tcDe2 reads 123.45)
    // The UTC offsets of the date-times read so far (tcDatHor), by tag: a date-time keeps the local time
    // written, and its offset ("-02:00", "Z" as "+00:00") is recorded here. A document reader empties it before
    // reading and hands it to its model afterwards.
    TFusosLidos Fusos;

    // Loads the file as text lines, each followed by CR LF (a byte-order mark decides the encoding; a file
    // without one keeps its bytes). Returns true.
    bool CarregarArquivo(const std::string& CaminhoArquivo);
    bool CarregarArquivo(std::istream& Stream);

    // Cuts the item-th group TagInicio .. TagFim (TagFim empty: TagInicio) from the text of level nivel - 1 into
    // level nivel (1 to 10) and Grupo; '' (Grupo emptied, the slot unchanged) when not found. Tags match with case.
    // Returns Grupo itself: a copy is the caller's to make.
    const std::string& rExtrai(int nivel, const std::string& TagInicio, const std::string& TagFim = "", int item = 1);
    // The same for a group of a layout, by its tag.
    const std::string& rExtrai(int nivel, const TGrupoLayout& Grupo, int item = 1);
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
    static constexpr size_t npos = std::string_view::npos;
    // A text to search, what tells whether it is still the one a walk started on, and where it lies in the
    // document as searched (npos when it is not a part of it: a text the caller put there).
    struct TFonte {
        std::string_view Texto;
        uint64_t Geracao = 0;
        size_t Origem = npos;
    };
    // Where the walk of a repeated group at one level stands: item Item starts at Posicao of its source.
    struct TCursor {
        std::string TagInicio, TagFim;
        uint64_t Geracao = 0;
        const char* Dados = nullptr;
        size_t Tamanho = 0;
        int Item = 0;
        size_t Posicao = 0;
        size_t Fecha = npos;  // the first "</TagFim>" from Posicao on, once a cut has found it
    };
    // A level slot as written here last, so that one set by the caller is told apart.
    struct TMarca {
        const char* Dados = nullptr;
        size_t Tamanho = 0;
        uint64_t Geracao = 0;
        size_t Origem = npos;
    };

    TFonte Fonte(int nivel);
    std::string_view Documento() const { return ArquivoComComentarios_ ? ArquivoLimpo_ : ArquivoVisto_; }
    const TIndiceTags& Indice();
    size_t BuscarTag(const TFonte& F, TIndiceTags::Tipo Tipo, const std::string& Nome, char Fim, size_t De, size_t Ate);
    size_t InicioDoItem(int nivel, const TFonte& F, const std::string& T0, const std::string& T1, int item);
    void GuardarNivel(int nivel, std::string_view Texto, size_t Origem);
    // Grupo without comments, and the same folded to upper case (ASCII, so positions agree).
    std::string_view GrupoPesquisavel();
    std::string_view GrupoMaiusculo();
    std::string TextoDoCampo(const std::string& T, const std::string& TAGparada);

    std::string ArquivoVisto_, ArquivoLimpo_;  // Arquivo as last searched, and without comments when it had any
    bool ArquivoComComentarios_ = false;
    uint64_t GeracaoArquivo_ = 0, GeracaoIndice_ = 0, Geracoes_ = 0;
    TIndiceTags Indice_;  // the tags of Documento()
    TMarca Marcas_[11];
    TCursor Cursores_[11];
    std::string NivelLimpo_;  // a slot set by the caller that held comments, without them
    // Grupo as last seen: where it lies in Documento() (of generation GrupoGeracao_), or a copy of it.
    size_t GrupoOrigem_ = npos, GrupoTamanho_ = 0;
    uint64_t GrupoGeracao_ = 0;
    bool GrupoEhArquivo_ = false;
    std::string GrupoVisto_, GrupoLimpo_, GrupoMaiusculo_;
    bool GrupoConhecido_ = false, GrupoComComentarios_ = false, MaiusculoPronto_ = false;
};
