#pragma once

// What the distribution services of the document stacks share: which documents of a reply get a file, under
// which name and in which download folder, and the log of the reply. A document (or its summary) is named
// "<key>" + its stack's suffix only when its key is 44 digits, an event "<Id digits>" + its suffix only when its
// Id is "ID" and 52 digits, an event summary "<event code><key><sequence as two digits>" + its suffix only when
// that makes 52 digits: the names come from the reply and cannot leave their folder.

#include <functional>
#include <string>

#include "fiscal/xml/pcnConversao.h"

class TArquivosConf;
class TRetDistDFeInt;
class TROZuDFe;
class TStringList;
struct TdocZipCollectionItem;

struct TDocumentosDistribuidos {
    bool (*EhDocumento)(TSchemaDFe Schema);  // a processed document of the stack
    TSchemaDFe SchemaEvento;                 // its processed event
    const char* SufixoDocumento;             // "-cte.xml"
    const char* SufixoEvento;                // "-procEventoCTe.xml"
    // The summaries, for a stack whose distribution files them (resNFe, resEvento); none by default.
    const char* SufixoResumo = nullptr;        // "-resNFe.xml"
    const char* SufixoResumoEvento = nullptr;  // "-resEventoNFe.xml"

    // The file name of a processed document or event; empty for any other kind and for an identifier that is not
    // all digits of its length.
    std::string NomeDoArquivo(const TdocZipCollectionItem& Item) const;
    // The download folder of the item's kind and party, dated by its emission (its event's date when it has none)
    // with PorEmissao, else today.
    std::string Pasta(TArquivosConf& Arquivos, const TdocZipCollectionItem& Item, bool PorEmissao) const;
    // Names a document or event of the reply and, with Arquivos.Salvar, writes it through Componente into its
    // folder (its NomeArq then holds the full name); events and event summaries only with SalvarEventos. Returns
    // the name; empty for an item without XML, of another kind, or whose identifier is unusable (told to Log,
    // which gets the line to record).
    std::string Guardar(TdocZipCollectionItem& Item, TROZuDFe& Componente, TArquivosConf& Arquivos, bool PorEmissao,
                        const std::function<void(const std::string&)>& Log, bool SalvarEventos = true) const;
    // Reads the reply Texto into Retorno, then names and writes every docZip in reply order (Guardar), adding the
    // names to Lista. Returns the name of the last item, empty when that one got none. A text without
    // retDistDFeInt raises "Erro ao obter resposta do webservice." with the raw reply RetornoWS.
    std::string LerEGuardar(TRetDistDFeInt& Retorno, const std::string& Texto, const std::string& RetornoWS,
                            TROZuDFe& Componente, TArquivosConf& Arquivos, bool PorEmissao,
                            const std::function<void(const std::string&)>& Log, TStringList& Lista,
                            bool SalvarEventos = true) const;

private:
    bool EhDoDocumento(TSchemaDFe Schema) const;  // the document or its summary
    bool EhDoEvento(TSchemaDFe Schema) const;     // the processed event or its summary
};

// Whether a distribution reply is an answer: 137 (nothing found) or 138 (documents found).
bool DistribuicaoRespondida(const TRetDistDFeInt& Retorno);

// The log of a distribution reply: layout and application versions, environment code, status, reason, reply
// time and the last and highest NSU.
std::string TextoLogDistribuicao(const TRetDistDFeInt& Retorno);
