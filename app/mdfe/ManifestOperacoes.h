#pragma once

// The recipient's work on an NF-e addressed to the company: the manifestation event on a typed key ("Processar
// Atual") and the download of the full NF-e of the current row ("DOWLOAD NFE POR CHAVE"), confirmed first when the
// row has no manifestation. Both run the authority's calls on the window's runner and write the replies into the
// table `manifestacao` on the GUI thread. The window hands them its component, runner, table and controls' values
// in a TMesaManifestacao.

#include <functional>
#include <string>

#include "fiscal/xml/pcnConversao.h"

class TDataSet;
class TExecutorFiscal;
namespace nfe {
class TROZuNFe;
}

// What the operations use of the window. The references must outlive the operation, which ends after the call
// returns (the runner's completion); everything else is copied when the operation starts. Both callbacks must be
// set; they are called on the GUI thread.
struct TMesaManifestacao {
    nfe::TROZuNFe& Componente;
    TExecutorFiscal& Executor;
    TDataSet& Tabela;                                   // TBLMANIFEST, open
    std::function<void(const std::string&)> Responder;  // adds a line to "Respostas"
    std::function<void(int)> Progresso;                 // the gauge's position, 0 to 100
    std::string PastaEmpresa;                           // the company folder, ending in "/"
    std::string Cnpj;                                   // empresa.CNPJ as stored
    int Codest = 0;                                     // empresa.Codest: the company's state code
    std::string Operacao;                               // the text of "Selecione a Operação"
    std::string ChaveAtual;                             // the key shown in Edit6
};

// The event kinds of "Selecione a Operação", by their exact text; any other text is teNaoMapeado, which the
// component refuses before sending.
TpcnTpEvento TipoDaOperacao(const std::string& Texto);

// "Processar Atual": asks the key (Edit6's by default, reduced to digits), the batch number and the author's
// CNPJ or CPF, then sends the event of the chosen operation. A cancelled prompt sends nothing. Back on the GUI
// thread, the event text goes to "Respostas" and a registered event is written into the row of the typed key
// (situation, protocol, type, sequence, reason, body and registration time); "Respostas" says so when no row has
// that key. A rejected event is told in "Respostas" and changes no row. Finally the table is closed, its filter
// cleared and switched off, and it is opened again. Returns at once; failures are shown in the error box.
// An event an earlier send left registered in its processed file (the rows then not written, perhaps for a link
// lost) is not sent again: that registration is written as a reply is, and "Respostas" says so. Rows not written
// after a registration, the error box tells the protocol and that the same button finishes the recording.
void ProcessarAtual(const TMesaManifestacao& Mesa);

// "DOWLOAD NFE POR CHAVE": the full NF-e of the current row, whose key must be 44 digits. The component saves
// into the company folder. A row without manifestation is confirmed first (its reply written as above, without
// the protocol); only a row whose situation is then "Confirmacao da Operacao" is downloaded by its key, each
// document of the reply saved whole as "<n> <Razao> <key>-nfe.xml" in the company's "downloadsxmls" folder (made
// when missing; the name reduced to safe characters). The distribution's request and reply files are deleted in
// any case. Returns at once; progress lines go to "Respostas", failures to the error box.
void BaixarPorChave(const TMesaManifestacao& Mesa);

// Deletes the distribution's request and reply files ("*-dist-dfe.xml", "*-dist-dfe-soap.xml") of the folder;
// a file that cannot be deleted is left, and nothing raises.
void ApagarRespostasDistribuicao(const std::string& Pasta);

// The folder the downloaded NF-e go to: the company folder's "downloadsxmls", letter case ignored.
std::string PastaDownloads(const std::string& PastaEmpresa);
