#pragma once

// A career told statistic by statistic: one sentence per score type (1..50,
// none for 46..48) with its count, in the present perfect for the score list
// and in the past for the memorial. The texts stay valid until the
// autorelease pool is drained; "ERROR" for a type without a sentence.

const char* careerRecordSentence(int scoreType, int count);
const char* careerSummarySentence(int scoreType, int count);
