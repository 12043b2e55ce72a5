#pragma once
// The senders of a message as Python's mail parsers read them (Debian's
// /usr/bin/python3, its standard library): the strict one (policy=default:
// RFC 5322 with RFC 2047 words in phrases), and the older one (compat32:
// the raw header unfolded, its RFC 2047 words decoded, then getaddresses).
// Mail readers differ in how they join encoded words; a name that both give
// back whole is written so that any of them does.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/PortServerProcess.h"
#include "tests/support/TestSupport.h"

namespace tvtest {

struct PythonSender {
    std::string strictName, address; // policy=default
    std::string decodedName;          // compat32: decode_header, parseaddr
};

// The senders of the From header, in UTF-8; empty when Python could not
// read the message (its words in why).
inline std::vector<PythonSender> PythonReadsSenders(const std::string& message, const TempDir& dir,
                                                    std::string* why = nullptr)
{
    WriteFileBytes(dir.file("mail.eml"), message);
    WriteFileBytes(dir.file("from.py"),
                   "import re, sys, email\n"
                   "from email import policy, utils\n"
                   "from email.header import decode_header, make_header\n"
                   "data = open(sys.argv[1], 'rb').read()\n"
                   "strict = email.message_from_bytes(data, policy=policy.default)\n"
                   "old = email.message_from_bytes(data, policy=policy.compat32)\n"
                   "unfolded = re.sub(r'\\r?\\n(?=[ \\t])', '', old['From'])\n"
                   "decoded = utils.getaddresses([str(make_header(decode_header(unfolded)))])\n"
                   "for a, d in zip(strict['From'].addresses, decoded):\n"
                   "    sys.stdout.buffer.write((a.display_name + '\\t' + a.addr_spec + '\\t' + d[0] + '\\n')"
                   ".encode())\n");
    const std::string command = std::string(PortServerProcess::kPython) + " '" + dir.file("from.py") + "' '" +
                                dir.file("mail.eml") + "' 2>&1";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    std::vector<PythonSender> senders;
    std::size_t start = 0;
    for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = out.substr(start, end - start);
        const std::size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
        if (t1 == std::string::npos || t2 == std::string::npos) {
            if (why)
                *why = out;
            return {};
        }
        senders.push_back({line.substr(0, t1), line.substr(t1 + 1, t2 - t1 - 1), line.substr(t2 + 1)});
    }
    if (senders.empty() && why)
        *why = out;
    return senders;
}

} // namespace tvtest
