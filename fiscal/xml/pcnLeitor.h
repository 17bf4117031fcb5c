#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "fiscal/xml/FusosLidos.h"
#include "fiscal/xml/IndiceTags.h"
#include "fiscal/xml/pcnTipoCampo.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Variant.h"

// The eleven level slots of TLeitor, 0 to 10 (slot 0 stands for Arquivo and is left empty). A slot the reader
// cuts is a part of the text it was cut from, held with it, not a copy; reading a slot gives a copy of its text.
class TNiveisLeitor {
public:
    std::string operator[](int Nivel) const;
    // The same where it lies, valid while this slot list lasts and slot Nivel is not set again.
    std::string_view Vista(int Nivel) const;
    // Puts Texto into slot Nivel, as if a cut had left it there (its comments are never searched).
    void Definir(int Nivel, std::string Texto);

private:
    friend class TLeitor;
    static constexpr size_t npos = std::string_view::npos;
    // Tamanho characters of Dono from Inicio. Origem: where they lie in the document as searched (npos when they
    // are no part of it). Geracao tells a walk whether the slot is still the one it started on (0: not yet
    // numbered). Escrito: the text as the caller put it, when that held comments left out of Dono.
    struct TTrecho {
        std::shared_ptr<const std::string> Dono, Escrito;
        size_t Inicio = 0, Tamanho = 0, Origem = npos;
        uint64_t Geracao = 0;
        std::string_view Texto() const {
            return Dono ? std::string_view(*Dono).substr(Inicio, Tamanho) : std::string_view();
        }
    };
    TTrecho Trechos_[11];
};

// Text-search reader of fiscal documents and web-service replies (not a parser). rExtrai cuts a group out of
// the text of the level above into one of the level slots and makes it the current Grupo; rCampo and rAtributo
// read typed fields and attributes of Grupo by tag name. Missing groups and fields read as '' or 0. Only these raise:
// the types that cannot be read (tcBoolStr, tcStrOrig, tcNumStr: EROZuException "Tag <TAG> com conteúdo inválido.
// <text>"), dates and times that cannot be converted (EConvertError), and file errors of CarregarArquivo (EInOutError).
// Every cut stays within the text, however broken the input. Comments, processing instructions and a document type
// declaration are never searched (XmlComentarios.h): what a signature covers is what is read.
//
// Cost: the reader keeps what it derived from the texts it was given (Arquivo cleaned of comments, Grupo folded
// to upper case) until they change, so a cut or a field read costs the search in its own text, not a copy of
// the document, and a level slot is a part of the text it was cut from; and it remembers where the walk of a
// repeated group stands, so items 1, 2, ... n of one group are cut in one pass over the text above them. Not for
// concurrent use.
class TLeitor {
public:
    std::string Arquivo;
    std::string Grupo;
    TNiveisLeitor Nivel;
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
    // level nivel (1 to 10) and Grupo; '' (Grupo emptied, the slot unchanged) when not found. Tags match with case;
    // a start tag's name may be followed by any XML white space.
    // Returns Grupo itself: a copy is the caller's to make.
    const std::string& rExtrai(int nivel, const std::string& TagInicio, const std::string& TagFim = "", int item = 1);
    // The same for a group of a layout, by its tag.
    const std::string& rExtrai(int nivel, const TGrupoLayout& Grupo, int item = 1);
    // Cuts as rExtrai does, but reads the group where it lies instead of copying it into Grupo, which is left
    // empty: the fields and attributes read next come from the cut until the caller gives Grupo a text or cuts
    // again. For a group that may be as large as the document. Returns whether the group was found.
    bool rExtraiNoLugar(int nivel, const std::string& Tag);
    // Reads Texto as the document without a copy in Arquivo, which is left empty: the reader and the caller hold
    // one text. Giving Arquivo a text makes that the document again.
    void AssumirDocumento(std::shared_ptr<const std::string> Texto);
    // The typed value of field TAG of Grupo (names without case); with TAGparada, a field found only after the
    // start tag of TAGparada reads as absent. The text is decoded once, as DecodificarTextoXML decodes a text, before
    // it is converted; tcEsp gives it as written.
    TVariant rCampo(TpcnTipoCampo Tipo, const std::string& TAG, const std::string& TAGparada = "");
    // The same for a field of a layout: its tag, read as its type.
    TVariant rCampo(const TCampoLayout& Campo, const std::string& TAGparada = "");
    // The "CNPJ" text of Grupo, or the "CPF" text when that is blank.
    std::string rCampoCNPJCPF(const std::string& TAGparada = "");
    // The decoded value of attribute Atributo of the first element Tag of Grupo, as markup (XmlElementos.h).
    TVariant rAtributo(const std::string& Atributo, const std::string& Tag = "");
    // 1-based position of the last SubStr in S; 0 when none.
    static int PosLast(const std::string& SubStr, const std::string& S);

    void GroupStore();
    void GroupRestore(bool ARemoveLast = true);

private:
    static constexpr size_t npos = std::string_view::npos;
    // A text to search: a slot's text, or the document as searched.
    using TFonte = TNiveisLeitor::TTrecho;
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

    TFonte Fonte(int nivel);
    void NovoDocumento(std::shared_ptr<const std::string> Texto);  // the document as searched from now on
    // The cut of rExtrai into slot nivel and the group's place, Grupo left as it is; false when not found.
    bool Cortar(int nivel, const std::string& TagInicio, const std::string& TagFim, int item);
    std::string_view Documento() const { return Documento_ ? std::string_view(*Documento_) : std::string_view(); }
    const TIndiceTags& Indice();
    size_t BuscarTag(const TFonte& F, TIndiceTags::Tipo Tipo, const TIndiceTags::TNome& Nome, char Fim, size_t De,
                     size_t Ate);
    size_t InicioDoItem(int nivel, const TFonte& F, const std::string& T0, const TIndiceTags::TNome& T1, int item);
    // Grupo without comments, and the same folded to upper case (ASCII, so positions agree).
    std::string_view GrupoPesquisavel();
    std::string_view GrupoMaiusculo();
    std::string TextoDoCampo(const std::string& T, const std::string& TAGparada);

    // Arquivo as last searched, and the same without comments (one text when it had none): the slots cut from it
    // hold it while they last.
    std::shared_ptr<const std::string> ArquivoVisto_, Documento_;
    bool DocumentoAssumido_ = false;  // ArquivoVisto_ came from AssumirDocumento, not from Arquivo
    uint64_t GeracaoArquivo_ = 0, GeracaoIndice_ = 0, Geracoes_ = 0;
    TIndiceTags Indice_;  // the tags of Documento()
    TCursor Cursores_[11];
    // The last cut (while LerNoLugar_ and Grupo stays empty, the group). Grupo as last seen: where it lies in
    // Documento() (of generation GrupoGeracao_), or a copy of it.
    TFonte GrupoNoLugar_;
    bool LerNoLugar_ = false;
    size_t GrupoOrigem_ = npos, GrupoTamanho_ = 0;
    uint64_t GrupoGeracao_ = 0;
    bool GrupoEhArquivo_ = false;
    std::string GrupoVisto_, GrupoLimpo_, GrupoMaiusculo_;
    bool GrupoConhecido_ = false, GrupoComComentarios_ = false, MaiusculoPronto_ = false;
};
